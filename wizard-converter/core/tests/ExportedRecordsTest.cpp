/*
 * Checks plain data records: their members start out empty or zero, and copying carries every
 * member across. Before a copy the members get values that differ from one another, so one that
 * was skipped or mixed up with its neighbour shows in the comparisons that follow.
 */
#include <gtest/gtest.h>

#include "outside/interfaces/Norvik.h"
#include "wizard-converter/core/SimplifiedBuilding.h"

namespace {

TEST(ExportedRecords, DefaultsAreEmptyAndCopiesTakeEveryMember) {
    CBSLib_PropertyType type;
    EXPECT_EQ(type.m_iKind, 0);
    EXPECT_EQ(type.m_sCommand, "");
    EXPECT_EQ(type.m_iReserved, 0);
    type.m_iKind = 2;
    type.m_sCommand = "SYSTEM";
    type.m_iUnits = 7;
    type.m_iDataType = 3;
    type.m_sKeyword = "COOLING-EIR";
    type.m_iCapacity = 1;
    // The reserved member is part of the record too, so the copy has to carry its 9.
    type.m_iReserved = 9;
    const CBSLib_PropertyType typeCopy(type);
    EXPECT_EQ(typeCopy.m_iKind, 2);
    EXPECT_EQ(typeCopy.m_sCommand, "SYSTEM");
    EXPECT_EQ(typeCopy.m_iUnits, 7);
    EXPECT_EQ(typeCopy.m_iDataType, 3);
    EXPECT_EQ(typeCopy.m_sKeyword, "COOLING-EIR");
    EXPECT_EQ(typeCopy.m_iCapacity, 1);
    EXPECT_EQ(typeCopy.m_iReserved, 9);

    CBSLib_Property value;
    EXPECT_EQ(value.m_fValue, 0.0f);
    value.m_sValue = "Curve A";
    value.m_iKind = 3;
    value.m_iValue = -4;
    value.m_fValue = 0.31f;
    const CBSLib_Property valueCopy(value);
    EXPECT_EQ(valueCopy.m_sValue, "Curve A");
    EXPECT_EQ(valueCopy.m_iKind, 3);
    EXPECT_EQ(valueCopy.m_iValue, -4);
    // Exact comparison suits a float here, because copying does no arithmetic and 0.31f must
    // arrive unchanged.
    EXPECT_EQ(valueCopy.m_fValue, 0.31f);

    CBSLib_DescriptionFormat format;
    EXPECT_TRUE(format.m_Properties.empty());
    format.m_sFormat = "%s (%s)";
    format.m_Properties = {4, 1};
    CBSLib_DescriptionFormat formatCopy(format);
    format.m_Properties[0] = 99;  // the copy has an array of its own
    EXPECT_EQ(formatCopy.m_sFormat, "%s (%s)");
    EXPECT_EQ(formatCopy.m_Properties, (std::vector<int>{4, 1}));

    const CBSLib_Library library;
    EXPECT_TRUE(library.m_sName.empty() && library.m_iVersion == 0 && library.m_Items.empty());
    const CNvbCompNameTypePropArray names;
    EXPECT_TRUE(names.m_Entries.empty() && names.m_Names.empty() && names.m_sTitle.empty());
}

TEST(ExportedRecords, GlazingAssignmentCopiesTheWholeRecord) {
    CSUD_Glazing a, b;
    // 1000 + i gives each element a value of its own and none of them 0, so an element left at
    // zero or copied to the wrong index is noticed.
    for (int i = 0; i < 29; ++i) a.m_Members[i] = 1000 + i;
    b = a;
    for (int i = 0; i < 29; ++i) EXPECT_EQ(b.m_Members[i], 1000 + i);
    // Assigning a record to itself must not disturb it; the last element, index 28, is checked for
    // that.
    b = b;
    EXPECT_EQ(b.m_Members[28], 1028);

    const CSUD_Building building;
    EXPECT_TRUE(building.m_Floors.empty());
}

}  // namespace
