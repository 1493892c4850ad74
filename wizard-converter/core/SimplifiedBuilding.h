#pragma once
#include <cstdint>
#include <vector>

#include "platform/Export.h"

// A simplified building description whose layout the converter shares with
// the building description database: floors of spaces of exterior surfaces
// of glazings. The arrays point to records their builder owns and frees.

class CSUD_Glazing {
public:
    CSUD_Glazing() = default;
    CSUD_Glazing(const CSUD_Glazing&) = default;
    // A whole-record copy.
    TRESK_EXPORT CSUD_Glazing& operator=(const CSUD_Glazing& other);

    // 29 four-byte members; their meaning is the database library's.
    std::int32_t m_Members[29] = {};
};
static_assert(sizeof(CSUD_Glazing) == 29 * 4, "CSUD_Glazing is a record of 29 four-byte members");

class CSUD_ExteriorSurface {
public:
    TRESK_EXPORT CSUD_ExteriorSurface();
    std::vector<CSUD_Glazing*> m_Glazings;
};

class CSUD_Space {
public:
    TRESK_EXPORT CSUD_Space();
    std::vector<CSUD_ExteriorSurface*> m_ExteriorSurfaces;
};

class CSUD_Floor {
public:
    TRESK_EXPORT CSUD_Floor();
    std::vector<CSUD_Space*> m_Spaces;
};

class CSUD_Building {
public:
    TRESK_EXPORT CSUD_Building();
    std::vector<CSUD_Floor*> m_Floors;
};
