// The platform's archive layout: values of each type read in the order the
// input's own bytes choose, as a damaged cache would present them.
#include <iterator>

#include "fuzz/FuzzDriver.h"
#include "platform/Archive.h"

namespace {

template <typename T>
void Read(CArchive& ar) {
    T value;
    ar >> value;
}

// One per type an archive holds; the input's byte picks which comes next.
constexpr void (*kReaders[])(CArchive&) = {Read<std::uint8_t>, Read<std::int16_t>,  Read<std::uint16_t>,
                                           Read<std::int32_t>, Read<std::uint32_t>, Read<std::int64_t>,
                                           Read<double>,       Read<float>,         Read<std::string>};

}  // namespace

fuzz::Target MakeFuzzTarget() {
    fuzz::Target t;
    t.name = "archive";
    CArchive seed;
    seed << std::uint8_t(8) << std::string("version 2") << std::uint8_t(3) << std::int32_t(42) << std::uint8_t(8)
         << std::string(300, 'n') << std::uint8_t(8) << std::string(70000, 'l') << std::uint8_t(6) << 1.5;
    t.seeds = {seed.Bytes(), std::string("\x08\xff\xff\xff\xff\xff\xff\xff", 8)};
    t.run = [](const std::string& input) {
        CArchive ar(input);
        try {
            for (;;) {
                std::uint8_t op = 0;
                ar >> op;
                kReaders[op % std::size(kReaders)](ar);
            }
        } catch (CArchiveException* e) {
            e->Delete();
        }
    };
    return t;
}
