// A project's key-object file (".NHK") and the queries on what it loaded.
#include "fuzz/FuzzDriver.h"
#include "result-reader/OstrelApp.h"
#include "tools/result-files/ResultFiles.h"

fuzz::Target MakeFuzzTarget() {
    fuzz::Target t;
    t.name = "key_objects";
    // One object with two components and one with none, then a file without objects.
    t.seeds = {resultfiles::KeyObjectText({{2001, "Zone 1", {{"LIGHTS", 3}, {"Fans", 4}}}, {2010, "Wall", {}}}),
               resultfiles::KeyObjectText({})};
    t.dictionary = {"KEYOBJ", "\"", "2001", "2147483647", "-1", ";", ",", "\n", "END"};
    t.run = [](const std::string& input) {
        ostrel::COstrelApp app;
        app.settings.openAttempts = 1;
        fuzz::WriteInput("proj.NHK", input);
        // The loader is given the project's path without the extension of the file written above.
        app.LoadNHK((fuzz::WorkFolder() + "/proj").c_str());
        // Just large enough for "LIGHTS" and its closing zero; a mutated longer name has to be
        // kept within the size that is passed along.
        char name[8];
        for (int type : {2001, 2010})
            for (int component : {-1, 3})
                for (int n = 0; n < 3; ++n) {
                    // Three values of n go past the two components that the seed's object has, and
                    // the object of type 2010 has none to give.
                    app.keyObjects.CountComponents(type, component);
                    int kind = 0;
                    app.GetComponentName(type, component, n, name, sizeof name, &kind);
                }
    };
    return t;
}
