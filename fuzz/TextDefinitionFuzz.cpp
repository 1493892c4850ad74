// Text definition files: lines, tokens, quoted strings and integers as the
// readers of lists, key objects and filters take them, until the file ends
// or the reader refuses.
#include "common/InputTextFile.h"
#include "fuzz/FuzzDriver.h"

fuzz::Target MakeFuzzTarget() {
    fuzz::Target t;
    t.name = "text_definition";
    // The first seed is well formed with CR LF line ends; the second has a quoted string that is
    // never closed and a line of 10300 characters.
    t.seeds = {"; a comment\r\n1001001, 1001, 0, 10\r\nKEYOBJ 2001 \"Zone 1\" 2 \"LIGHTS\" 3 \"Fans\" 4\r\nEND\r\n",
               "1, \"Peak week\", 3 4 1 0 0 0 0 0 0 0 0 0 1 1 1 1 1 1 1\n\"unterminated\n" + std::string(10300, 'x') +
                   "\n"};
    t.dictionary = {"\"", ",", ";", "\r\n", "\n", " ", "-", "2147483648", "-2147483649", "KEYOBJ"};
    t.run = [](const std::string& input) {
        const std::string path = fuzz::WriteInput("definition.txt", input);
        // Each pass starts the cycle of calls one step later: pass 0 begins with an integer, pass
        // 1 with a quoted string, pass 2 with a token. The same text thus meets each kind of read.
        for (int pass = 0; pass < 3; ++pass) {
            CInputTextFile file;
            if (!file.Open(path, 1, nullptr, ';')) return;
            try {
                std::string text;
                // Bounds the pass even if the reader neither throws nor moves on.
                for (int i = 0; i < 4096; ++i) {
                    switch ((pass + i) % 3) {
                        case 0:
                            file.ReadLong();
                            break;
                        case 1:
                            file.ReadQuotedString(text, pass == 1);
                            break;
                        default:
                            file.ReadToken(text, pass != 2, pass == 2);
                            break;
                    }
                }
            } catch (CException* e) {
                e->Delete();
            }
            // Reached after an exception as well as after the last call, so the file is let go
            // before the next pass opens it again.
            file.Abort();
        }
    };
    return t;
}
