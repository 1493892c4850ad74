#include <gtest/gtest.h>

#include <cstring>

#include "common/TypedArrays.h"
#include "language-extension/Tolvane.h"
#include "language-extension/TolvaneApp.h"
#include "language-extension/tests/Compiler.h"
#include "outside/interfaces/Cantrel.h"

namespace {

std::vector<float> Vertices(const int* list) {
    std::vector<float> out;
    if (!list) return out;
    out.resize(static_cast<size_t>(list[0]) * 3);
    std::memcpy(out.data(), list + 1, out.size() * 4);
    return out;
}

TEST(Geometry, ObjectsVertexListsAndChangeTables) {
    LoadedCompiler compiler{TEST_SOURCE_DIR "/geometry.txt"};
    ASSERT_EQ(Tolvane_Init(""), 1);
    tolvane::TheApp().geometry = tolvane::GeometryIds{};  // as at library load

    // Before the first query only the every-keyword row can match.
    EXPECT_EQ(VexlExt_VexlComKeyRequiresGeometryRecalc(40, 12345), 1);
    EXPECT_EQ(VexlExt_VexlComKeyRequiresGeometryRecalc(8, 20), 0);  // SPACE's ZONE-TYPE
    EXPECT_EQ(VexlExt_GetGeometryWallChildInPlaneByRefIdx(3), nullptr);

    struct Case {
        int type, count;
    } counts[] = {
        {0, 2},           // floors, the parentless one too
        {1, 1},           // spaces: the parentless one left out
        {2, 0},  {4, 1},  // exterior walls with SURFACE-TYPE at least 3
        {7, 1},           // exterior walls with SURFACE-TYPE 1
        {12, 4},          // each window twice
        {14, 1},          // overhangs deeper than 0
        {15, 3},          // fins deeper than 0
        {11, 0},          // stopped by the error flag of the first underground wall
        {20, 0},
    };
    for (const Case& c : counts) EXPECT_EQ(VexlExt_GetNumObjects(c.type), c.count) << c.type;

    EXPECT_EQ(VexlExt_VexlComKeyRequiresGeometryRecalc(8, 20), 1);
    EXPECT_EQ(VexlExt_VexlComKeyRequiresGeometryRefresh(8, 20), 1);
    EXPECT_EQ(VexlExt_VexlComKeyRequiresDaylightGeometryRefresh(8, 20), 0);
    EXPECT_EQ(VexlExt_VexlComKeyRequiresGeometryRecalc(8, 999998), 1);  // PARENT
    EXPECT_EQ(VexlExt_VexlComKeyRequiresGeometryRecalc(64, 228), 0);
    EXPECT_EQ(VexlExt_CommandHasGeometry(37), 1);
    EXPECT_EQ(VexlExt_CommandHasGeometry(64), 0);

    CLongArray refs, slots;
    EXPECT_EQ(VexlExt_GetGeometryRefsAndOffsets(12, &refs, &slots, 0), 4);
    EXPECT_EQ(std::vector<int>(refs.m_pData, refs.m_pData + refs.m_nSize), (std::vector<int>{5, 6, 5, 6}));
    EXPECT_EQ(std::vector<int>(slots.m_pData, slots.m_pData + slots.m_nSize), (std::vector<int>{0, 0, 1, 1}));

    int reference = 0;
    EXPECT_EQ(Vertices(VexlExt_GetGeometry(12, 0, &reference)), (std::vector<float>{1, 0, 1, 2, 0, 1, 2, 0, 2}));
    EXPECT_EQ(reference, 5);
    EXPECT_EQ(VexlExt_GetGeometry(12, 1, &reference), nullptr) << "Win2 has no list at slot 0";
    EXPECT_EQ(reference, 6);
    EXPECT_EQ(VexlExt_GetGeometry(12, 3, &reference), nullptr) << "a reserved coordinate";
    EXPECT_EQ(Vertices(VexlExt_GetGeometry(0, 0, &reference)).size(), 9u);
    EXPECT_EQ(reference, 8);
    EXPECT_EQ(VexlExt_GetGeometry(11, 0, &reference), nullptr);
    EXPECT_EQ(reference, 7) << "the component whose error flag stopped the search";

    EXPECT_EQ(Vertices(VexlExt_GetGeometryWallChildInPlaneByRefIdx(3)),
              (std::vector<float>{0, 0, 0, 5, 0, 0, 5, 0, 3}));
    EXPECT_EQ(VexlExt_GetGeometryWallChildInPlaneByRefIdx(4), nullptr);
    EXPECT_EQ(VexlExt_GetGeometryPtrByRefIdx(0, 3, 10), 0);
    EXPECT_EQ(VexlExt_GetGeometryPtrByRefIdx(0, 99, 0), 0);

    float first[3], second[3], v1 = 0, v2 = 0;
    EXPECT_EQ(VexlExt_GetSpaceLRPGeometry(1, first, &v1, second, &v2), 2);
    EXPECT_EQ(std::vector<float>(first, first + 3), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(v1, 50);
    EXPECT_EQ(second[2], 6);
    EXPECT_EQ(v2, 60);
    EXPECT_EQ(VexlExt_GetSpaceLRPGeometry(2, first, &v1, second, &v2), 0);

    // Numbered in order (each call goes on from the object before) or out of
    // order, the objects are those of the listing.
    for (int i : {0, 1, 2, 3, 2, 0, 3, 1}) {
        reference = 0;
        VexlExt_GetGeometry(12, i, &reference);
        EXPECT_EQ(reference, refs.m_pData[i]) << i;
    }
    // After an edit the numbering starts from the first component again:
    // without Win1, Win2 (now reference 5) is objects 0 and 1 and there is no 2.
    VexlExt_GetGeometry(12, 1, &reference);
    VexlExt_DeleteComponent(12, 1);
    reference = -1;
    EXPECT_EQ(VexlExt_GetGeometry(12, 2, &reference), nullptr);
    EXPECT_EQ(reference, -1);
    VexlExt_GetGeometry(12, 1, &reference);
    EXPECT_EQ(reference, 5);

    VexlExpAddVexlMod(1, 20, 8, 0, 5, 0, 0);
    EXPECT_EQ(VexlExt_VexlModRequiresGeometryRefresh(), 1);
    EXPECT_EQ(VexlExt_VexlModRequiresDaylightGeometryRefresh(), 0);
}

// What a numbered query answers: the vertices and the reference handed out.
struct Answer {
    std::vector<float> vertices;
    int reference;
    bool operator==(const Answer&) const = default;
};

Answer Ask(int type, int number) {
    int reference = -1;
    std::vector<float> vertices = Vertices(VexlExt_GetGeometry(type, number, &reference));
    return {vertices, reference};
}

// An edit between two numbered queries that no recorded modification shows:
// the next numbers must still be those of a walk from the first component.
// Win1 is reference 5, Win2 reference 6.
TEST(Geometry, NumberedQueriesAfterAnUnrecordedEdit) {
    static const auto setLeftFin = [](int reference) {
        const float zero = 0;
        return VexlSetData(12, tolvane::TheApp().geometry.leftFinDepth[0], &zero, reference, 0, 5, 0, 0, 0, 0, 0, 0,
                           0, 0, 0);
    };
    struct Case {
        const char* edit;
        int type, asked;  // numbers asked before the edit
        void (*apply)(VexlStruct& vs);
    } cases[] = {
        {"error flag on the window found", 12, 1, [](VexlStruct& vs) { vs.referenceFlags[5] = kRefError; }},
        {"parent of the window found gone", 12, 1, [](VexlStruct& vs) { vs.components[5].parentReference = 0; }},
        {"left fin of the window found no longer deeper than 0", 15, 1,
         [](VexlStruct&) { ASSERT_EQ(setLeftFin(5), 1); }},
        {"through this library, left fin of a window before the one found", 15, 2,
         [](VexlStruct&) { ASSERT_EQ(setLeftFin(5), 1); }},
    };
    for (const Case& c : cases) {
        LoadedCompiler compiler{TEST_SOURCE_DIR "/geometry.txt"};
        ASSERT_EQ(Tolvane_Init(""), 1);
        for (int i = 0; i < c.asked; ++i) ASSERT_EQ(Ask(c.type, i).reference, 5 + i) << c.edit;
        c.apply(*GetVexlStruct());
        std::vector<Answer> resumed, walked;
        for (int i = c.asked; i < c.asked + 3; ++i) resumed.push_back(Ask(c.type, i));
        for (int i = c.asked; i < c.asked + 3; ++i) {
            VexlExt_GetNumObjects(c.type);  // the next query walks from the first component
            walked.push_back(Ask(c.type, i));
        }
        EXPECT_EQ(resumed, walked) << c.edit;
    }
}

TEST(Components, DeletingTheSecondOfThreeRenumbersEveryReference) {
    LoadedCompiler compiler{TEST_SOURCE_DIR "/deletion.txt"};
    ASSERT_EQ(Tolvane_Init(""), 1);
    VexlStruct* vs = GetVexlStruct();
    const int deletedSymbol = vs->components[4].symbolIndex, thirdSymbol = vs->components[5].symbolIndex;
    EXPECT_EQ(VexlExt_ObjectIsLinked(10, 3, 0), 1);
    EXPECT_EQ(VexlExt_ObjectIsLinked(10, 1, 0), 0);
    EXPECT_EQ(VexlExt_ObjectIsLinked(28, 1, 0), 0);

    CantrelStandIn_ClearCallLog();
    EXPECT_EQ(VexlExt_DeleteComponent(10, 2), 0);
    EXPECT_EQ(vs->commands[10 - 1].componentCount, 2);
    EXPECT_EQ(vs->components[1].parentReference, 0) << "a space under the deleted wall (type-10 keyword)";
    EXPECT_EQ(vs->components[2].parentReference, 4);
    EXPECT_EQ(vs->components[4].symbolIndex, thirdSymbol) << "the third wall moved down";
    EXPECT_EQ(vs->components[4].likeReference, 0) << "LIKE of the deleted wall";
    EXPECT_EQ(vs->components[4].parentReference, 2);
    EXPECT_EQ(vs->components[6].parentReference, 4) << "a window of the third wall";
    EXPECT_EQ(vs->components[7].parentReference, 0) << "a window of the deleted wall";
    EXPECT_EQ(vs->symbols[thirdSymbol - 1].value, 4);
    const VexlSymbolRecord& gone = vs->symbols[deletedSymbol - 1];
    EXPECT_EQ(std::string(gone.name, 8), " Del: W2");
    EXPECT_EQ(gone.symbolType, 1000000);
    EXPECT_EQ(gone.value, 0);
    EXPECT_EQ(gone.reserved36[0], -1);
    EXPECT_EQ(std::string(CantrelStandIn_CallLog()),
              "VexlExpRemoveDepListBySymbol(" + std::to_string(deletedSymbol) +
                  ")\nResetActiveVexlReferenceFollowingDeletion(10,4)\nVexlExpAddVexlMod(0,0,10,0,5,0,1)\n"
                  "VexlExpEvalAllDependencies(0,0,0,1)\n");
    EXPECT_EQ(VexlExt_ObjectIsLinked(10, 2, 0), 0);
    EXPECT_EQ(VexlExt_DeleteComponent(10, 3), 0);
    EXPECT_EQ(vs->commands[10 - 1].componentCount, 2) << "no third wall any more";
}

TEST(Components, RequiredKeywordsAndValues) {
    LoadedCompiler compiler{TEST_SOURCE_DIR "/deletion.txt"};
    ASSERT_EQ(Tolvane_Init(""), 1);
    constexpr int kLoop = 64, kSet = 8, kUnset = 9;
    int keyword = 0, element = 0;
    // PROCESS-FLOW[1] and LOOP-PUMP default to the reserved value.
    EXPECT_EQ(VexlExt_GetNumRequiredKeywords(kLoop, 0), 2);
    EXPECT_EQ(VexlExt_GetRequiredKeyword(kLoop, 0, 0, &keyword, &element), 1);
    EXPECT_EQ(keyword, 232);
    EXPECT_EQ(element, 0);
    EXPECT_EQ(VexlExt_GetRequiredKeyword(kLoop, 0, 1, &keyword, &element), 2);
    EXPECT_EQ(keyword, 233);
    EXPECT_EQ(element, -1);
    // A command with keyword sets and no TYPE chosen requires its TYPE.
    EXPECT_EQ(VexlExt_GetRequiredKeyword(82, 0, 0, &keyword, &element), 1);
    EXPECT_EQ(keyword, 290);
    EXPECT_EQ(element, -1);

    EXPECT_EQ(VexlExt_DefaultEqualsRequired(kLoop, 232, 0, kSet, 0, 0), 1);
    EXPECT_EQ(VexlExt_DefaultEqualsRequired(kLoop, 232, 1, kSet, 0, 0), 0);
    EXPECT_EQ(VexlExt_DefaultEqualsRequired(kLoop, 5, 0, kSet, 0, 0), 0) << "another command's keyword";
    EXPECT_EQ(VexlExt_DefaultEqualsRequired(28, 999992, 0, 1, 0, 0), 1);

    EXPECT_EQ(VexlExt_AreAnyRequiredDataUndefined(kLoop, 0, kUnset), 1);
    VexlExpDefaultFillObject(kLoop, kUnset, 1);  // only defaults (status 7) now
    EXPECT_EQ(VexlExt_AreAnyRequiredDataUndefined(kLoop, 0, kUnset), 1);

    const int unset = VexlExt_GetRequiredValueData(kLoop, kSet, 1, 0, nullptr, nullptr);
    EXPECT_GT(unset, 0);
    EXPECT_EQ(VexlExt_GetRequiredValueData(kLoop, kSet, 0, 0, &keyword, &element), 1);
    EXPECT_EQ(keyword, 229);  // SUBTYPE, the first without a value
    EXPECT_EQ(VexlExt_GetTotalNumRequiredValues(0), 0);
    EXPECT_GE(VexlExt_GetTotalNumRequiredValues(1), 1);

    // A loop needs a pump (LOOP-PUMP is required) and the building has none.
    EXPECT_EQ(VexlExt_OKToCreateComponent(kLoop, 4), 63);
    EXPECT_EQ(VexlExt_OKToCreateComponent(63, 0), 0);
}

}  // namespace
