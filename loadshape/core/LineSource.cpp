/*
 * Holds one line read ahead, so AtEnd can answer before the next ReadLine; Open fetches the first
 * and each ReadLine refills it.
 */
#include "loadshape/core/LineSource.h"

namespace curvato {

bool LineSource::Open(const std::string& path) {
    hasNext_ = false;
    if (!reader_.Open(path)) return false;
    Advance();
    return true;
}

void LineSource::Advance() { hasNext_ = reader_.IsOpen() && reader_.ReadLine(next_) == plat::TextReader::Status::Line; }

std::string LineSource::ReadLine() {
    if (!hasNext_) return {};
    std::string line = std::move(next_);
    Advance();
    return line;
}

}  // namespace curvato
