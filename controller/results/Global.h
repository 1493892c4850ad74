#pragma once
#include <string>

#include "controller/results/LoadShape.h"
#include "controller/results/ZipImage.h"
#include "platform/File.h"

// The controller's gateway to the result database. This first piece holds
// the reader of the load-shape blob text.
class CGlobal {
public:
    CGlobal() = default;
    CGlobal(const CGlobal&) = delete;
    CGlobal& operator=(const CGlobal&) = delete;

    // Reads an unzipped load-shape text (byteCount must equal the buffer's
    // size) into inputData: the ten header lines as lines, each line's fields
    // going to that line's texts (missing fields leave texts empty, surplus
    // fields join the line's last text with ","), then one value per line.
    // The values are sized to 8760 zeros and at most 8760 are stored;
    // valuesRead receives how many value lines the text held.
    static bool ParseBlob(CZipAutoBuffer buffer, unsigned byteCount, LoadShapeInputData* inputData,
                          CFile* logFile, int logLevel, int* valuesRead = nullptr);
    // Reads a NUL-terminated text of the short header (lines 1, 2 and 5 to 10,
    // no load-shape type or demand line) into m_inputData: texts 5 to 9 stay
    // as they are; more than 8770 values fail.
    bool ParseBlob(const char* text, CFile* logFile, int logLevel);
    // Reads a NUL-terminated text into inputData: at most 8760 values are
    // kept, and anything but 8760 fails.
    static bool ParseBlob(const char* text, LoadShapeInputData* inputData, CFile* logFile,
                          int logLevel);

    LoadShapeInputData m_inputData;
};
