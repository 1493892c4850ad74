// The platform's archive layout: values of each type read in the order the
// input's own bytes choose, as a damaged cache would present them.
#include "fuzz/FuzzDriver.h"
#include "platform/Archive.h"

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
                switch (op % 9) {
                    case 0: {
                        std::uint8_t v;
                        ar >> v;
                        break;
                    }
                    case 1: {
                        std::int16_t v;
                        ar >> v;
                        break;
                    }
                    case 2: {
                        std::uint16_t v;
                        ar >> v;
                        break;
                    }
                    case 3: {
                        std::int32_t v;
                        ar >> v;
                        break;
                    }
                    case 4: {
                        std::uint32_t v;
                        ar >> v;
                        break;
                    }
                    case 5: {
                        std::int64_t v;
                        ar >> v;
                        break;
                    }
                    case 6: {
                        double v;
                        ar >> v;
                        break;
                    }
                    case 7: {
                        float v;
                        ar >> v;
                        break;
                    }
                    default: {
                        std::string v;
                        ar >> v;
                        break;
                    }
                }
            }
        } catch (CArchiveException* e) {
            e->Delete();
        }
    };
    return t;
}
