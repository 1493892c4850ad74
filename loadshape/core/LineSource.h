#pragma once
#include <string>

#include "platform/TextFile.h"

namespace curvato {

// Reads a text file line by line and knows, as a text-file end test does,
// whether another line follows the one just read.
class LineSource {
public:
    bool Open(const std::string& path);
    void Close() { reader_.Close(); }
    bool AtEnd() const { return !hasNext_; }
    // The next line without its line end; empty at the end of the file.
    std::string ReadLine();

private:
    void Advance();
    plat::TextReader reader_;
    std::string next_;
    bool hasNext_ = false;
};

}  // namespace curvato
