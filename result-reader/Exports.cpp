// The exported functions: each runs its worker on the library's one state and
// never lets an exception reach the caller.
#include <new>

#include "platform/Export.h"
#include "platform/File.h"
#include "result-reader/Calendar.h"
#include "result-reader/OstrelApp.h"
#include "result-reader/Ostrel.h"
#include "result-reader/WeatherFile.h"

namespace {

// The object is built on the first guarded call and then kept, so what one export loads is there
// for later ones. The language makes the construction itself thread-safe, but nothing here locks
// the object during use.
ostrel::COstrelApp& App() {
    static ostrel::COstrelApp theApp;
    return theApp;
}

// Each export picks its own failure value, so a caller has to read the result by the function it
// called: an exception gives -13 from one, 0, -1, -2 or -9 from others. Nothing is rolled back
// here; whatever the worker had changed before it threw stays changed.
template <typename Work>
int Guard(int onFailure, Work work) {
    try {
        // App() is called inside the try, so an exception from constructing the object is also
        // turned into the failure value, and the next call tries the construction again.
        return work(App());
    } catch (CException* e) {
        // MFC throws its exceptions as pointers, and the handler that ends one must call Delete to
        // release it. The catch-all below has no pointer to release, so this handler has to stay.
        e->Delete();
    } catch (...) {
    }
    return onFailure;
}

}  // namespace

extern "C" {

// Plain arithmetic on constant tables, so it runs without Guard and does not cause the shared
// object to be built. The same holds for the weekday and id lookups below.
TRESK_EXPORT int Osr_MakeJulian(int year, int month, int day, int leapFlag) {
    return ostrel::MakeJulian(year, month, day, leapFlag);
}

TRESK_EXPORT int Osr_GetDayOfWeek(int year, int month, int day, int leapFlag) {
    return ostrel::GetDayOfWeek(year, month, day, leapFlag);
}

// A result of 0 means the command has no partner; no pair in the table contains 0.
TRESK_EXPORT int Osr_VexlCommandToNHKID(int command) { return ostrel::VexlCommandToNHKID(command); }

TRESK_EXPORT int Osr_NHKIDToVexlCommand(int typeId) { return ostrel::NHKIDToVexlCommand(typeId); }

// The lambdas here and below capture by reference. That works because Guard runs the work before
// it returns; work kept for later would refer to arguments that are gone.
TRESK_EXPORT int Osr_LoadNHRList(const char* folder) {
    return Guard(-13, [&](ostrel::COstrelApp& app) { return app.LoadNHRList(folder); });
}

// A shorter form of the next export, using the same worker. It passes null for the total length
// and the value type, so a change to the worker must keep null acceptable for both.
TRESK_EXPORT int Osr_GetNumItemsAndKeyIDs(int resultId, int* items, int* firstKeyId, int* secondKeyId) {
    return Guard(0, [&](ostrel::COstrelApp& app) {
        return app.GetNumItemsLengthTypeAndKeyIDs(resultId, items, nullptr, nullptr, firstKeyId, secondKeyId);
    });
}

TRESK_EXPORT int Osr_GetNumItemsLengthTypeAndKeyIDs(int resultId, int* items, int* totalLength, int* valueType,
                                                    int* firstKeyId, int* secondKeyId) {
    return Guard(0, [&](ostrel::COstrelApp& app) {
        return app.GetNumItemsLengthTypeAndKeyIDs(resultId, items, totalLength, valueType, firstKeyId, secondKeyId);
    });
}

// An exception gives -2 here, while the list loader above gives -13, so the two loads cannot share
// one check for that value.
TRESK_EXPORT int Osr_LoadNHKData(const char* projectPath) {
    return Guard(-2, [&](ostrel::COstrelApp& app) { return app.LoadNHK(projectPath); });
}

// Asks the key objects held by the shared object directly. With -1 for an exception, a count of
// zero remains distinguishable from a failed call.
TRESK_EXPORT int Osr_GetNumComponents(int typeId, int componentType) {
    return Guard(-1, [&](ostrel::COstrelApp& app) { return app.keyObjects.CountComponents(typeId, componentType); });
}

// Leaves out the component's type by passing null as the last argument; the next export runs the
// same worker with the caller's pointer.
TRESK_EXPORT int Osr_GetComponentName(int typeId, int componentType, int n, char* buffer, int size) {
    return Guard(-2, [&](ostrel::COstrelApp& app) {
        return app.GetComponentName(typeId, componentType, n, buffer, size, nullptr);
    });
}

TRESK_EXPORT int Osr_GetComponentNameAndType(int typeId, int componentType, int n, char* buffer, int size,
                                             int* typeOut) {
    return Guard(-2, [&](ostrel::COstrelApp& app) {
        return app.GetComponentName(typeId, componentType, n, buffer, size, typeOut);
    });
}

// An exception gives 0 here, not a negative number, so a test for values below zero would miss it.
TRESK_EXPORT int Osr_GetResultFileSimvraVersion(const char* path, char* buffer, int size) {
    return Guard(0, [&](ostrel::COstrelApp& app) { return app.GetResultFileVersion(path, buffer, size); });
}

TRESK_EXPORT int Osr_GetSingleResult(const char* folder, const char* baseName, int resultId, float* values, int count,
                                     const char* keyName, const char* itemName) {
    return Guard(-9, [&](ostrel::COstrelApp& app) {
        return app.GetSingleResult(folder, baseName, resultId, values, count, keyName, itemName);
    });
}

// The entries are passed as a writable array with n as their number, beside count, which belongs
// to the values buffer. The two are adjacent integers, so swapping them would still compile.
TRESK_EXPORT int Osr_GetMultipleResult(const char* folder, const char* baseName, int fileType, float* values, int count,
                                       int n, ResultRequestEntry* entries) {
    return Guard(-9, [&](ostrel::COstrelApp& app) {
        return app.GetMultipleResult(folder, baseName, fileType, values, count, n, entries);
    });
}

// The worker takes a filter path and then a filter structure. This export fills the structure and
// passes null for the path; the next one does the opposite. Keep that order when editing, since a
// null literal fits either place.
TRESK_EXPORT int Osr_GetSingleHourlyResult(const char* folder, const char* baseName, int fileType, int reportId,
                                           int variableId, float* values, int count, const char* componentName,
                                           const ResultsFilter* filter, HourlySeriesKey* reference) {
    return Guard(-9, [&](ostrel::COstrelApp& app) {
        return app.ReadSingleHourlyResult(folder, baseName, fileType, reportId, variableId, values, count,
                                          componentName, nullptr, filter, reference);
    });
}

TRESK_EXPORT int Osr_GetSingleFilteredHourlyResult(const char* folder, const char* baseName, int fileType, int reportId,
                                                   int variableId, float* values, int count, const char* componentName,
                                                   const char* filterPath, HourlySeriesKey* reference) {
    return Guard(-9, [&](ostrel::COstrelApp& app) {
        return app.ReadSingleHourlyResult(folder, baseName, fileType, reportId, variableId, values, count,
                                          componentName, filterPath, nullptr, reference);
    });
}

// Like the single-series pair above, but with n keys in place of a report id, a variable id and a
// component name. The keys are writable and go to the worker without being copied here.
TRESK_EXPORT int Osr_GetMultipleHourlyResult(const char* folder, const char* baseName, int fileType, float* values,
                                             int count, int n, HourlySeriesKey* keys, const ResultsFilter* filter,
                                             HourlySeriesKey* reference) {
    return Guard(-9, [&](ostrel::COstrelApp& app) {
        return app.ReadMultipleHourlyResult(folder, baseName, fileType, values, count, n, keys, nullptr, filter,
                                            reference);
    });
}

TRESK_EXPORT int Osr_GetMultipleFilteredHourlyResult(const char* folder, const char* baseName, int fileType,
                                                     float* values, int count, int n, HourlySeriesKey* keys,
                                                     const char* filterPath, HourlySeriesKey* reference) {
    return Guard(-9, [&](ostrel::COstrelApp& app) {
        return app.ReadMultipleHourlyResult(folder, baseName, fileType, values, count, n, keys, filterPath, nullptr,
                                            reference);
    });
}

// Does not touch the shared object, so it has its own try block and works whether or not anything
// has been loaded. An exception gives -1.
TRESK_EXPORT int Osr_GetWeatherFileHeader(const char* path, char* buffer) {
    try {
        return ostrel::GetWeatherFileHeader(path, buffer);
    } catch (...) {
        return -1;
    }
}

// Second entry points.

TRESK_EXPORT int Osr_VBVexlCommandToNHKID(int command) { return Osr_VexlCommandToNHKID(command); }

// These second entry points forward to the first ones and add no handling of their own, so a
// changed failure value or worker call above takes effect here too.
TRESK_EXPORT int Osr_VBNHKIDToVexlCommand(int typeId) { return Osr_NHKIDToVexlCommand(typeId); }

TRESK_EXPORT int Osr_VBLoadNHRList(const char* folder) { return Osr_LoadNHRList(folder); }

TRESK_EXPORT int Osr_VBGetNumItemsAndKeyIDs(int resultId, int* items, int* firstKeyId, int* secondKeyId) {
    return Osr_GetNumItemsAndKeyIDs(resultId, items, firstKeyId, secondKeyId);
}

TRESK_EXPORT int Osr_VBLoadNHKData(const char* projectPath) { return Osr_LoadNHKData(projectPath); }

TRESK_EXPORT int Osr_VBGetNumComponents(int typeId, int componentType) {
    return Osr_GetNumComponents(typeId, componentType);
}

TRESK_EXPORT int Osr_VBGetComponentName(int typeId, int componentType, int n, char* buffer, int size) {
    return Osr_GetComponentName(typeId, componentType, n, buffer, size);
}

TRESK_EXPORT int Osr_VBGetSingleResult(const char* folder, const char* baseName, int resultId, float* values, int count,
                                       const char* keyName, const char* itemName) {
    return Osr_GetSingleResult(folder, baseName, resultId, values, count, keyName, itemName);
}

TRESK_EXPORT int Osr_VBGetMultipleResult(const char* folder, const char* baseName, int fileType, float* values,
                                         int count, int n, ResultRequestEntry* entries) {
    return Osr_GetMultipleResult(folder, baseName, fileType, values, count, n, entries);
}

// Unlike its counterpart above, this one has no filter parameter and sends null. The worker
// therefore gets null for both the filter path and the filter, a combination it has to accept. The
// multiple-series form below does take a filter.
TRESK_EXPORT int Osr_VBGetSingleHourlyResult(const char* folder, const char* baseName, int fileType, int reportId,
                                             int variableId, float* values, int count, const char* componentName,
                                             HourlySeriesKey* reference) {
    return Osr_GetSingleHourlyResult(folder, baseName, fileType, reportId, variableId, values, count, componentName,
                                     nullptr, reference);
}

// The way to apply a filter to a single series through these second entry points, since the one
// above cannot pass any.
TRESK_EXPORT int Osr_VBGetSingleFilteredHourlyResult(const char* folder, const char* baseName, int fileType,
                                                     int reportId, int variableId, float* values, int count,
                                                     const char* componentName, const char* filterPath,
                                                     HourlySeriesKey* reference) {
    return Osr_GetSingleFilteredHourlyResult(folder, baseName, fileType, reportId, variableId, values, count,
                                             componentName, filterPath, reference);
}

TRESK_EXPORT int Osr_VBGetMultipleHourlyResult(const char* folder, const char* baseName, int fileType, float* values,
                                               int count, int n, HourlySeriesKey* keys, const ResultsFilter* filter,
                                               HourlySeriesKey* reference) {
    return Osr_GetMultipleHourlyResult(folder, baseName, fileType, values, count, n, keys, filter, reference);
}

TRESK_EXPORT int Osr_VBGetMultipleFilteredHourlyResult(const char* folder, const char* baseName, int fileType,
                                                       float* values, int count, int n, HourlySeriesKey* keys,
                                                       const char* filterPath, HourlySeriesKey* reference) {
    return Osr_GetMultipleFilteredHourlyResult(folder, baseName, fileType, values, count, n, keys, filterPath,
                                               reference);
}

}  // extern "C"
