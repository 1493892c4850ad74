// The database calls over a small building, as the converter makes them.
#include <cmath>
#include <cstring>
#include <vector>

#include "outside/norvik/tests/NorvikTest.h"

using namespace norvik_test;

namespace {

// Loads the same building before each test. A load that fails in SetUp is fatal, so googletest
// skips the test body.
class NorvikReads : public ::testing::Test {
protected:
    void SetUp() override { Load(TestFile("roundtrip.nvk")); }
};

TEST_F(NorvikReads, EveryValueKindReadsBackWithItsStatus) {
    // The presets differ from the values expected below, so a call that answers 1 without writing
    // anything still fails its comparison.
    long i = -5;
    float f = -5.0f;
    std::string s = "preset";
    NvbObject* o = nullptr;

    // Text, element 1 of an array, a date in seconds since 1970.
    EXPECT_EQ(1, Nvx_SetDataString(Id("Project", "CompNamePfxSfx") + 1, s, 1, 0, -1, -1, 0, 0, 0, 0));
    // Adding 1 to the property's id addresses element 1, since elements take consecutive ids from
    // the property's own.
    EXPECT_EQ("Sf", s);
    EXPECT_EQ(1, Nvx_SetDataInteger(Id("Project", "RunDate"), i, 0, -1, -1, 0, 0));
    // The date is 20805 whole days of 86400 seconds, so it falls on midnight UTC.
    EXPECT_EQ(1797552000L, i);
    // A float read as an int and an int as a float.
    EXPECT_EQ(1, Nvx_SetDataFloat(Id("MainWiz", "AnalysisYear"), f, 0, -1, -1, 0, 0));
    EXPECT_FLOAT_EQ(2026.0f, f);
    EXPECT_EQ(1, Nvx_SetDataInteger(Id("MainWiz", "HolidayChecked") + 4, i, 0, -1, -1, 0, 0));
    EXPECT_EQ(1, i);
    // Status: 7 where the fixture marks it, another value elsewhere, 0 when unset.
    EXPECT_EQ(7, Nvx_GetBDDataStatus(Id("MainWiz", "AnalysisYear"), -1, 0, 0));
    EXPECT_NE(7, Nvx_GetBDDataStatus(Id("MainWiz", "HolidayChecked") + 2, -1, 0, 0));
    EXPECT_EQ(0, Nvx_GetBDDataStatus(Id("MainWiz", "HolidayChecked"), -1, 0, 0));
    // A code with its name reads both ways; a plain number as a text answers its text.
    EXPECT_EQ(1, Nvx_SetDataInteger(Id("ShadeWiz", "Vexl_TransSched"), i, 0, -1, -1, 0, 0));
    EXPECT_EQ(4, i);
    EXPECT_EQ(1, Nvx_SetDataString(Id("ShadeWiz", "Vexl_TransSched"), s, 1, 0, -1, -1, 0, 0, 0, 0));
    EXPECT_EQ("Canopy Sched", s);
    EXPECT_EQ(1, Nvx_SetDataString(Id("ShellWiz", "BldgAzimuth"), s, 1, 0, -1, -1, 0, 0, 0, 0));
    EXPECT_EQ("15.5", s);
    // A reference carries its component.
    ASSERT_EQ(1, Nvx_SetDataObject(Id("ShellWiz", "GroundZnGrp"), o, -1, -1, 0, 0));
    ASSERT_NE(nullptr, o);
    EXPECT_EQ("Core Group", o->Name());
    EXPECT_EQ(Comp("ZnGrpWiz"), o->m_lComponentID);
    // Indexes count from zero: 1 is the second ZnGrpWiz object.
    EXPECT_EQ(1, Nvx_GetObjectIndex(Comp("ZnGrpWiz"), o, 0));
    // 24 hourly values at once.
    std::vector<float> day(24, -1.0f);
    // The count must match the buffer: 24 values go to the 24 floats of the vector, and elements 6
    // and 23 are spot checks.
    EXPECT_EQ(1, Nvx_SetDataFloatArray(Id("DayShape", "Shape"), day.data(), 24, 0, 1, -1, 0, 0));
    EXPECT_FLOAT_EQ(0.5f, day[6]);
    EXPECT_FLOAT_EQ(0.25f, day[23]);
}

TEST_F(NorvikReads, AnUnsetOrMistypedReadKeepsTheCallersPreset) {
    long i = -5;
    float f = -5.0f;
    std::string s = "preset";
    // The address of i only serves as a recognisable non-null pointer. It is compared afterwards
    // and never followed.
    NvbObject* o = reinterpret_cast<NvbObject*>(&i);
    // Unset is judged per element: element 0 fails here, while element 4 of the same property
    // reads as 1 in the test above.
    EXPECT_EQ(0, Nvx_SetDataInteger(Id("MainWiz", "HolidayChecked"), i, 0, -1, -1, 0, 0));
    EXPECT_EQ(0, Nvx_SetDataFloat(Id("ShellWiz", "FlrToFlr"), f, 0, -1, -1, 0, 0));
    // A reference asked for as a text, and then a text asked for as a reference, both count as
    // mistyped.
    EXPECT_EQ(0, Nvx_SetDataString(Id("ShellWiz", "GroundZnGrp"), s, 1, 0, -1, -1, 0, 0, 0, 0));
    EXPECT_EQ(0, Nvx_SetDataObject(Id("ShellWiz", "Name"), o, -1, -1, 0, 0));
    EXPECT_EQ(0, Nvx_SetDataFloat(0, f, 0, -1, -1, 0, 0));                             // no id
    EXPECT_EQ(0, Nvx_SetDataFloat(Id("ShellWiz", "BldgAzimuth"), f, 0, -1, 7, 0, 0));  // no object 7
    EXPECT_EQ(-5, i);
    EXPECT_EQ(-5.0f, f);
    EXPECT_EQ("preset", s);
    EXPECT_EQ(reinterpret_cast<NvbObject*>(&i), o);
    // An array read needs every element.
    std::vector<float> hours(24, -1.0f);
    // Elements 0 and 1 of this property answer Nvx_GetBDData in the next test and element 2 does
    // not, so a read of 10 must fail. That hours[0] is still -1 shows that nothing is copied
    // before the gap is found.
    EXPECT_EQ(0, Nvx_SetDataFloatArray(Id("HVACWiz", "DesCoolCapacity"), hours.data(), 10, 0, 1, -1, 0, 0));
    EXPECT_EQ(-1.0f, hours[0]);
}

TEST_F(NorvikReads, BDDataAnswersTheMarksTheFixtureGives) {
    const long id = Id("HVACWiz", "DesCoolCapacity");
    // None of the expected results is 9, so an output the call leaves alone shows up in the checks
    // of b and c.
    long a = 9, b = 9, c = 9;
    ASSERT_EQ(1, Nvx_GetBDData(id + 1, a, b, c, -1, 0, 0, 0));
    EXPECT_EQ(1, b);
    EXPECT_EQ(0, c);
    // Element 0 carries other marks than element 1: b is something other than 1 and c is negative.
    ASSERT_EQ(1, Nvx_GetBDData(id, a, b, c, -1, 0, 0, 0));
    EXPECT_NE(1, b);
    EXPECT_LT(c, 0);
    EXPECT_EQ(0, Nvx_GetBDData(id + 2, a, b, c, -1, 0, 0, 0));
}

TEST_F(NorvikReads, ObjectsChildrenAndTheActiveObject) {
    const long shell = Comp("ShellWiz"), group = Comp("ZnGrpWiz");
    // Both start at -1, so a later 0 or 1 in error proves that the call wrote it.
    int error = -1, flag = -1;
    EXPECT_EQ(2, Nvx_GetNumObjects(shell, 0, 0));
    EXPECT_EQ(3, Nvx_GetNumObjects(group, 0, 0));
    EXPECT_EQ(0, Nvx_GetActiveObjectIndex(shell, 0));
    // Children of the active shell, then of shell 1 by index.
    EXPECT_EQ(2.0, Nvx_GetNumChildren(shell, -1, 0, group, 0));
    // The child's number counts from 1 but the answer is an index from 0. Child 2 of shell 0 is
    // group 1, and child 1 of shell 1 is group 2, which accounts for the three groups.
    EXPECT_EQ(1, Nvx_GetChildObjectIndex(shell, group, error, flag, 2, -1, 0, 0));
    EXPECT_EQ(0, error);
    EXPECT_EQ(1, Nvx_SetActiveObjectIndex(shell, 1, 0, 0));
    EXPECT_EQ(1, Nvx_GetActiveObjectIndex(shell, 0));
    EXPECT_EQ(1.0, Nvx_GetNumChildren(shell, -1, 0, group, 0));
    EXPECT_EQ(2, Nvx_GetChildObjectIndex(shell, group, error, flag, 1, -1, 0, 0));
    // Shell 1 has one child, so asking for its second gives a negative index and sets error to 1.
    EXPECT_LT(Nvx_GetChildObjectIndex(shell, group, error, flag, 2, -1, 0, 0), 0);
    EXPECT_EQ(1, error);
    // An explicit index 0 reaches the first shell although shell 1 is active by now.
    EXPECT_EQ(2.0, Nvx_GetNumChildren(shell, 0, 0, group, 0));
    // Reads address the active object unless they name one.
    std::string name;
    ASSERT_EQ(1, Nvx_SetDataString(Id("ShellWiz", "Name"), name, 1, 0, -1, -1, 0, 0, 0, 0));
    EXPECT_EQ("Shell 2", name);
    // The sixth argument names the object: -1 above took the active Shell 2, and 0 here takes
    // Shell 1.
    ASSERT_EQ(1, Nvx_SetDataString(Id("ShellWiz", "Name"), name, 1, 0, -1, 0, 0, 0, 0, 0));
    EXPECT_EQ("Shell 1", name);
    // With two shells the last index is 1, so 2 is refused and the active object stays where it
    // was.
    EXPECT_EQ(0, Nvx_SetActiveObjectIndex(shell, 2, 0, 0));
    EXPECT_EQ(1, Nvx_GetActiveObjectIndex(shell, 0));
    // Objects by index and by name.
    NvbObject* o = Nvx_GetObject(shell, error, 0, 0, 0);
    ASSERT_NE(nullptr, o);
    EXPECT_EQ("Shell 1", o->Name());
    EXPECT_EQ(nullptr, Nvx_GetObject(shell, error, 2, 0, 0));
    EXPECT_EQ(1, error);
    // The lookups by index and by name must give the very same pointer, not an equal copy.
    EXPECT_EQ(o, Nvx_GetObjectByName(shell, error, "Shell 1", 0, 0));
    EXPECT_EQ(nullptr, Nvx_GetObjectByName(shell, error, "Shell 9", 0, 0));
    EXPECT_EQ(0, Nvx_GetNumObjects(Comp("ERateWiz"), 0, 0));
    // A component without objects has no active one, which is answered as -1 rather than 0.
    EXPECT_EQ(-1, Nvx_GetActiveObjectIndex(Comp("ERateWiz"), 0));
}

TEST_F(NorvikReads, AWriteBackIsReadAgainWithStatusSevenAndADefaultForgetsIt) {
    const long id = Id("HVACWiz", "VexlDHWPumpSchName");
    // The 7 passed here is the status that Nvx_GetBDDataStatus answers below, and -1 writes to the
    // active object.
    ASSERT_EQ(1, Nvx_SetBDData(id + 1, 3, "Res Pump Sched", 0, -1, 7, 0, 1, 0));
    std::string s;
    ASSERT_EQ(1, Nvx_SetDataString(id + 1, s, 1, 0, -1, -1, 0, 0, 0, 0));
    EXPECT_EQ("Res Pump Sched", s);
    EXPECT_EQ(7, Nvx_GetBDDataStatus(id + 1, -1, 0, 0));
    int error = -1;
    EXPECT_EQ(1, Nvx_DefaultProperty(id + 1, error, -1, 0));
    // After the default the element is unset again, so the text just read back is no longer found.
    EXPECT_EQ(0, Nvx_SetDataString(id + 1, s, 1, 0, -1, -1, 0, 0, 0, 0));
    // The record keeps the write and the default in call order, and still shows the write after
    // the default has undone it. The object given as -1 is recorded by its index, 0.
    EXPECT_STREQ(
        "HVACWiz VexlDHWPumpSchName[1] 0 7 \"Res Pump Sched\"\n"
        "DEFAULT HVACWiz VexlDHWPumpSchName[1] 0\n",
        NorvikStandIn_WriteBacks());
    // Only texts are written: a number or a reference property, or a missing
    // object, is refused.
    EXPECT_EQ(0, Nvx_SetBDData(Id("ShellWiz", "FlrToFlr"), 3, "12", 0, -1, 7, 0, 1, 0));
    EXPECT_EQ(0, Nvx_SetBDData(Id("ShellWiz", "GroundZnGrp"), 3, "Core Group", 0, -1, 7, 0, 1, 0));
    EXPECT_EQ(0, Nvx_SetBDData(id, 3, "x", 0, 4, 7, 0, 1, 0));
}

TEST_F(NorvikReads, ControlRecordsCallsArgumentsLogAndFailures) {
    EXPECT_EQ(0, Nvx_GetPitchedRoof());  // FAIL line
    EXPECT_EQ(1, NorvikStandIn_CallCount("Nvx_GetPitchedRoof"));
    float f = 0;
    Nvx_SetDataFloat(Id("ShellWiz", "BldgAzimuth"), f, 0, -1, -1, 0, 0);
    // The output argument is recorded as & rather than by value or address, so the text is the
    // same on every run.
    EXPECT_EQ(std::string("(") + std::to_string(Id("ShellWiz", "BldgAzimuth")) + ", &, 0, -1, -1, 0, 0)",
              NorvikStandIn_LastArguments("Nvx_SetDataFloat"));
    // A known call that was not made has empty arguments. An unknown name is told apart by the
    // count -1.
    EXPECT_STREQ("", NorvikStandIn_LastArguments("Nvx_GetObject"));
    EXPECT_EQ(-1, NorvikStandIn_CallCount("Nvx_NoSuchCall"));

    // A forced failure must look like an unset read: the answer is 0 and f keeps its -2. Switching
    // it off brings the same read back.
    ASSERT_EQ(1, NorvikStandIn_SetFail("Nvx_SetDataFloat", 1));
    f = -2.0f;
    EXPECT_EQ(0, Nvx_SetDataFloat(Id("ShellWiz", "BldgAzimuth"), f, 0, -1, -1, 0, 0));
    EXPECT_EQ(-2.0f, f);
    ASSERT_EQ(1, NorvikStandIn_SetFail("Nvx_SetDataFloat", 0));
    EXPECT_EQ(1, Nvx_SetDataFloat(Id("ShellWiz", "BldgAzimuth"), f, 0, -1, -1, 0, 0));
    EXPECT_EQ(0, NorvikStandIn_SetFail("Nvx_NoSuchCall", 1));

    EXPECT_EQ(1, Nvx_WriteLogFile("Error positioning windows", 0, 0, 0));
    EXPECT_STREQ("Error positioning windows\n", NorvikStandIn_LogLines());
    NorvikStandIn_ResetRecords();
    EXPECT_STREQ("", NorvikStandIn_LogLines());
    // Resetting clears the call counts along with the log lines.
    EXPECT_EQ(0, NorvikStandIn_CallCount("Nvx_GetPitchedRoof"));
}

TEST(NorvikOrientation, SixteenSectorsCountedCounterClockwiseFromNorth) {
    // Sectors are 22.5 degrees wide and centred on their direction, so sector 0 ends at 11.25:
    // 11.24 is still 0 and 11.26 is 1. Angles wrap first: -11.26 becomes 348.74, just short of
    // sector 0's lower edge at 348.75, and gives 15. 765 becomes 45 and gives 2.
    const struct {
        double degrees;
        int sector;
    } cases[] = {{0, 0},    {11.24, 0}, {11.26, 1}, {90, 4},      {180, 8},
                 {270, 12}, {-90, 12},  {359, 0},   {-11.26, 15}, {720 + 45, 2}};
    for (const auto& c : cases) EXPECT_EQ(c.sector, Nvx_AzimuthToOrientation(c.degrees)) << c.degrees;
}

TEST(NorvikOrientation, EdgeAngleInRadiansFromTheXAxis) {
    // The height is ignored: a rise of 3 over a run of 5 along the axis still gives 0.
    EXPECT_DOUBLE_EQ(0.0, Nvx_CalcVexlAngle(Roof3DPoint(0, 0, 0), Roof3DPoint(5, 0, 3)));
    EXPECT_DOUBLE_EQ(M_PI / 2, Nvx_CalcVexlAngle(Roof3DPoint(1, 1, 0), Roof3DPoint(1, 4, 0)));
    EXPECT_DOUBLE_EQ(M_PI, Nvx_CalcVexlAngle(Roof3DPoint(1, 0, 0), Roof3DPoint(-1, 0, 0)));
    // Angles below the axis come back negative, here -π/4 rather than 7π/4.
    EXPECT_DOUBLE_EQ(-M_PI / 4, Nvx_CalcVexlAngle(Roof3DPoint(0, 0, 0), Roof3DPoint(1, -1, 0)));
}

}  // namespace
