// The members of the records shared with the building description database
// that this library provides (the database provides the others), and the
// simplified building description. Nothing in the converter builds them; a
// host does.
#include "outside/interfaces/Norvik.h"
#include "wizard-converter/core/SimplifiedBuilding.h"

CBSLib_PropertyType::CBSLib_PropertyType() = default;
CBSLib_PropertyType::CBSLib_PropertyType(const CBSLib_PropertyType& other) = default;
CBSLib_PropertyType::~CBSLib_PropertyType() = default;

CBSLib_Property::CBSLib_Property() = default;
CBSLib_Property::CBSLib_Property(const CBSLib_Property& other) = default;
CBSLib_Property::~CBSLib_Property() = default;

CBSLib_DescriptionFormat::CBSLib_DescriptionFormat() = default;
CBSLib_DescriptionFormat::CBSLib_DescriptionFormat(const CBSLib_DescriptionFormat& other) = default;
CBSLib_DescriptionFormat::~CBSLib_DescriptionFormat() = default;

CBSLib_Library::CBSLib_Library() = default;
CBSLib_LibraryArray::CBSLib_LibraryArray() = default;
CNvbCompNameTypeProp::CNvbCompNameTypeProp() = default;
CNvbCompNameTypePropArray::CNvbCompNameTypePropArray() = default;

CSUD_Glazing& CSUD_Glazing::operator=(const CSUD_Glazing& other) = default;

CSUD_ExteriorSurface::CSUD_ExteriorSurface() = default;
CSUD_Space::CSUD_Space() = default;
CSUD_Floor::CSUD_Floor() = default;
CSUD_Building::CSUD_Building() = default;
