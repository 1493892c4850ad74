/*
 * Writes the openings of one exterior wall piece. WriteWallPieceWindows finds the facet of the
 * wall's segment and first calls WriteWindowsAndDoors, which searches the ShellWiz facet lists for
 * a matching FacetWiz object; when that returns 0, WritePlacedWindows works from the facet record.
 * On both paths an opening is fitted to the piece, and its glass or door construction is checked
 * before OpeningName hands out a number, so openings left out cause no gaps. The calls must come
 * right after the wall's own command, because the names use the last exterior number taken.
 */
#include <algorithm>
#include <cmath>

#include "outside/interfaces/Norvik.h"
#include "platform/StringUtil.h"
#include "wizard-converter/core/ConversionContext.h"
#include "wizard-converter/core/ComponentNames.h"
#include "wizard-converter/core/DuplicateComponents.h"
#include "wizard-converter/core/VexlCommand.h"
#include "wizard-converter/core/WizardDatabaseIDs.h"
#include "wizard-converter/core/WizardReads.h"
#include "wizard-converter/envelope/ComplianceKeywords.h"
#include "wizard-converter/envelope/Daylighting.h"
#include "wizard-converter/model/EnvelopeReads.h"
#include "wizard-converter/envelope/GeometryHelpers.h"
#include "wizard-converter/model/ShellFloors.h"
#include "wizard-converter/model/ShellInfo.h"
#include "wizard-converter/envelope/SpaceSurfaceWriter.h"

// The WINDOW and DOOR commands that follow an exterior wall piece: the ones
// the user drew on the wall with the facet wizard, or else the ones placed on
// the wall's facet.

namespace {

const char kDefaultDoorConstruction[] = "Default Construction U-VALUE";
// Indexed by the spacer number, 1 to 4; entry 0 only fills the place and is not written.
const char* const kSpacerTypes[5] = {"", "ALUMINUM", "STEEL", "BUTYL/METAL", "INSULATED"};
// Negative on purpose: FrameKeywords then writes neither a conductance nor a spacer type for a
// missing value.
constexpr float kMissing = -999.0f;

// The wall piece with its orientation word and the numbers of its windows
// and doors so far.
struct Wall : WallPieceOpenings {
    // The counters start at 1 for each Wall object, so the functions writing one piece's openings
    // must share the same object by reference.
    const char* word;
    int doorNumber = 1;
    int windowNumber = 1;
};

// A window or door fitted into the piece, relative to its left end and bottom.
struct Fitted {
    float x, y, w, h;
};

// The requested rectangle is copied to out and adjusted there, so out is filled even when the
// result is false; callers use it only after true.
bool Fit(const Wall& wall, float x, float y, float w, float h, float margin, Fitted& out) {
    out = {x, y, w, h};
    return FitRectangleInBounds(out.x, out.y, out.w, out.h, margin, wall.left, wall.right, wall.bottom, wall.top) == 1;
}

// The name of the wall's next door or window (a glass door is a WINDOW).
std::string OpeningName(Wall& wall, bool door) {
    // Each call uses up a number, so it belongs after the last check that can drop the opening.
    // Only the chosen branch runs, so doors and windows count separately: on wall 4 the first door
    // ends in ".E4.D1)" and the first window in ".E4.W1)".
    std::string name = door ? plat::Format("%s Door%s.E%d.D%d)", wall.word, wall.namePiece.c_str(), wall.wallNumber,
                                           wall.doorNumber++)
                            : plat::Format("%s Win%s.E%d.W%d)", wall.word, wall.namePiece.c_str(), wall.wallNumber,
                                           wall.windowNumber++);
    wall.shell.m_NameAffix.ApplyToName(name, 1, 1);
    return name;
}

void FrameKeywords(VexlCommand& window, float frame, float conductance, long spacer) {
    // Frame widths are held in inches and written in feet: 3 becomes 0.25.
    window.Number("FRAME-WIDTH", frame / 12.0f);
    if (conductance > 0.0f) window.Number("FRAME-CONDUCT", conductance);
    if (spacer >= 1 && spacer <= 4) window.Symbol("SPACER-TYPE", kSpacerTypes[spacer]);
}

// The construction of an opaque door: the user's, or the default one when
// the file defines it; a door with neither is left out, which is said once
// per shell.
bool DoorConstruction(Wall& wall, int entry, std::string& name) {
    // The user's name is taken without checking that the file defines it; only the default is
    // checked.
    if (ReadElementString(WizardDatabaseIDs.ShellWiz_DoorVexlCons, entry, name) && !name.empty()) return true;
    name = kDefaultDoorConstruction;
    if (IsNameDefined(wall.file, name)) return true;
    const std::string text = plat::Format(
        "Warning:  The door construction of shell '%s' is not given and '%s' is not defined; its opaque doors are "
        "not written.",
        wall.shell.m_sName.c_str(), kDefaultDoorConstruction);
    wall.shell.ReportOnce(wall.file, text);
    return false;
}

void OpaqueDoor(Wall& wall, int entry, const Fitted& f) {
    std::string construction;
    // Resolved before the name is made, so a door without a construction uses no door number.
    if (!DoorConstruction(wall, entry, construction)) return;
    VexlCommand door(wall.file, "DOOR", OpeningName(wall, true));
    door.Quoted("CONSTRUCTION", construction);
    door.Number("X", f.x);
    door.Number("HEIGHT", f.h);
    door.Number("WIDTH", f.w);
}

// The frame width (inches): from the frame percentage of the fitted window
// when there is one.
float FrameOf(float frameWidth, float framePercent, const Fitted& f) {
    float frame = frameWidth;
    // The percentage is applied to the fitted size, not the requested one, so a window cut by the
    // wall gets a frame in proportion to what is left. 20 percent is passed as 0.2.
    if (framePercent > 0.0f) FrameWidthFromFraction(f.w, f.h, frame, framePercent / 100.0f);
    return frame;
}

// Overhangs, fins (with their -B and -H values when the user drew the window),
// schedules and the sun control of a window of type t.
struct Drawn {
    float top = 0.0f;         // read y + read height
    float readHeight = 0.0f;  // as read
};
// The type t indexes the shell's and the record's arrays unchecked, so callers must have passed it
// through GlassWritten first. Overhangs and fins need both settings: present for the window type
// and a depth above 0 for the facet's direction. A null drawn means a placed window, which gets no
// correction for the part cut off.
void WindowShading(VexlCommand& window, const Wall& wall, int t, const Fitted& f, float frame, const Drawn* drawn) {
    const CVexlFacetRecord& r = wall.facetRecord;
    const CVexlShellInfo& shell = wall.shell;
    const int d = wall.facet ? wall.facet->m_nDirection : -1;
    bool directionSchedule = false;
    if (d >= 0 && d < kFacetDirections) {
        // How far fitting lowered the top edge. A window drawn from 3 to 8 but cut at 7 gives 1,
        // so an overhang distance of 0.5 becomes 1.5 and the overhang stays at the height where it
        // was drawn.
        const float difference = drawn ? drawn->top - (wall.bottom + f.y + f.h) : 0.0f;
        if (r.m_iOverhangPresent[t] > 0 && r.m_fOverhangDepth[d] > 0.0f) {
            window.Number("OVERHANG-D", r.m_fOverhangDepth[d]);
            const float b = drawn ? r.m_fOverhangDist + difference : r.m_fOverhangDist;
            // The corrected distance is a difference of floats, so a drawn window needs at least
            // 0.05 before the keyword is written; an uncorrected distance is written whenever it
            // is above 0.
            if (drawn ? b >= 0.05f : b > 0.0f) window.Number("OVERHANG-B", b);
        }
        if (r.m_iFinsPresent[t] > 0 && r.m_fFinDepth[d] > 0.0f) {
            window.Number("LEFT-FIN-D", r.m_fFinDepth[d]);
            window.Number("RIGHT-FIN-D", r.m_fFinDepth[d]);
            if (r.m_fFinDist > 0.0f) {
                window.Number("LEFT-FIN-A", r.m_fFinDist);
                window.Number("RIGHT-FIN-A", r.m_fFinDist);
            }
            // With the top lowered by 1 the fins get -1, which keeps their upper end where the
            // drawn window had it; changes under 0.05 are ignored.
            if (drawn && -difference <= -0.05f) {
                window.Number("LEFT-FIN-B", -difference);
                window.Number("RIGHT-FIN-B", -difference);
            }
            if (drawn && drawn->readHeight - f.h >= 0.05f) {
                // Fins keep the height of the glass as drawn: a height of 5 with a 3 inch frame
                // gives 5 - 0.5 = 4.5, even when the wall cut the window shorter.
                window.Number("LEFT-FIN-H", drawn->readHeight - 2.0f * frame / 12.0f);
                window.Number("RIGHT-FIN-H", drawn->readHeight - 2.0f * frame / 12.0f);
            }
        }
        if (shell.m_iWinShadeSchWritten && !shell.m_sWinShadeSchByDir[d].empty()) {
            window.Schedule("SHADING-SCHEDULE", shell.m_sWinShadeSchByDir[d]);
            window.Schedule("VIS-TRANS-SCH", shell.m_sWinShadeSchByDir[d]);
            directionSchedule = true;
        }
    }
    // The direction's schedule takes precedence; the type's is used when the direction is out of
    // range, its name is empty or the direction schedules were not written.
    if (!directionSchedule) window.Schedule("SHADING-SCHEDULE", shell.m_sWinShadeSch[t]);
    window.Schedule("CONDUCT-SCHEDULE", shell.m_sWinConductSch[t]);
    window.Schedule("MAX-SOLAR-SCH ", shell.m_sWinMaxSolarSch[t]);
    window.Schedule("OPEN-SHADE-SCH", shell.m_sWinOpenShdSch[t]);
    if (shell.m_fWinSunCtrlProb[t] > 0.0f) window.Number("SUN-CTRL-PROB", shell.m_fWinSunCtrlProb[t]);
    if (!shell.m_sWinShadeType[t].empty()) window.Symbol("WIN-SHADE-TYPE", shell.m_sWinShadeType[t]);
}

bool ComplianceOn(const Wall& wall) { return wall.writeCompliance > 0 && wall.complianceMode != 1; }

// Whether the file defines the glass of window type t (or door entry t); the
// windows of one it does not define are left out, which is said once.
bool GlassWritten(Wall& wall, int t, bool door) {
    const int count = door ? kDoorEntries : kWindowTypes;
    // An index outside the table returns false without a message, which also guards the glass name
    // look-ups that callers make afterwards.
    if (t < 0 || t >= count) return false;
    if ((door ? wall.shell.m_iDoorGlassTypeOK : wall.shell.m_iWinGlassTypeOK)[t]) return true;
    const std::string text =
        plat::Format("Warning:  The glass type of %s %d of shell '%s' is not written; its %s are not written.",
                     door ? "door entry" : "window type", t + 1, wall.shell.m_sName.c_str(),
                     door ? "glass doors" : "windows");
    wall.shell.ReportOnce(wall.file, text);
    return false;
}

// The windows and doors placed on the facet.
void WritePlacedWindows(Wall& wall) {
    const CQzWizFacet& facet = *wall.facet;
    const CVexlShellInfo& shell = wall.shell;
    // The ground floor has its own window list, and its doors are written only there.
    const auto& windows = wall.floorKind == kFloorGround ? facet.m_GroundFloorWindows : facet.m_Windows;
    for (const auto& w : windows) {
        if (!(w->m_fHeight > 0.0f && w->m_fWidth > 0.0f)) continue;
        Fitted f{};
        // The margin is the frame on both sides in feet plus half a foot: a 3 inch frame gives 0.5
        // + 0.5 = 1.0. It uses the stated frame width, since the one from the percentage is known
        // only after fitting.
        if (!Fit(wall, w->m_fX, w->m_fSill, w->m_fWidth, w->m_fHeight, 2.0f * w->m_fFrameWidth / 12.0f + 0.5f, f))
            continue;
        const int t = w->m_nType;
        if (!GlassWritten(wall, t, false)) continue;
        const float frame = FrameOf(w->m_fFrameWidth, w->m_fFramePercent, f);
        // WINDOW gives the glass without its frame, so each side loses one frame width and the
        // origin moves in by one. Fitted at X 2 with width 4 and a 3 inch frame, the glass has X
        // 2.25 and width 3.5. A pane of 0.01 or less is dropped.
        const float glassH = f.h - 2.0f * frame / 12.0f, glassW = f.w - 2.0f * frame / 12.0f;
        if (!(glassH > 0.01f && glassW > 0.01f)) continue;
        VexlCommand window(wall.file, "WINDOW", OpeningName(wall, false));
        window.Quoted("GLASS-TYPE", shell.m_sWinGlassTypeNames[t]);
        window.Number("X", f.x + frame / 12.0f);
        window.Number("Y", f.y + frame / 12.0f);
        window.Number("HEIGHT", glassH);
        window.Number("WIDTH", glassW);
        FrameKeywords(window, frame, w->m_fFrameConductance, w->m_lSpacerType);
        WindowShading(window, wall, t, f, frame, nullptr);
        if (ComplianceOn(wall)) WriteGlassComplianceKeywords(window, t);
    }
    if (wall.floorKind != kFloorGround) return;
    for (const auto& d : facet.m_Doors) {
        if (!(d->m_fHeight > 0.0f && d->m_fWidth > 0.0f)) continue;
        const float frame = d->m_fFrameWidth;
        Fitted f{};
        if (!Fit(wall, d->m_fX, 0.0f, d->m_fWidth, d->m_fHeight, 2.0f * frame / 12.0f + 1.0f, f)) continue;
        if (Fmk_DoorTypeIsGlass(d->m_nDoorType)) {
            const int e = d->m_nEntry;
            const float glassH = f.h - 2.0f * frame / 12.0f, glassW = f.w - 2.0f * frame / 12.0f;
            if (!(glassH > 0.01f && glassW > 0.01f) || !GlassWritten(wall, e, true)) continue;
            // A glass door is a WINDOW command but takes its name and number from the doors.
            VexlCommand window(wall.file, "WINDOW", OpeningName(wall, true));
            window.Quoted("GLASS-TYPE", shell.m_sDoorGlassTypeNames[e]);
            window.Number("X", f.x + frame / 12.0f);
            window.Number("Y", frame / 12.0f);
            window.Number("HEIGHT", glassH);
            window.Number("WIDTH", glassW);
            FrameKeywords(window, frame, d->m_fFrameConductance, d->m_lSpacerType);
            if (ComplianceOn(wall)) {
                window.Number("C-GLASS-DOOR", 1.0f);
                WriteDoorGlassComplianceKeywords(window, e);
            }
        } else if (f.h > 0.01f && f.w > 0.01f) {
            OpaqueDoor(wall, d->m_nEntry, f);
        }
    }
}

// Two overloads let the float and integer properties of a child be read in one chain that stops at
// the first failure.
bool ReadChild(int id, float& value, int object) { return ReadWizardFloat(id, value, object); }
bool ReadChild(int id, int& value, int object) { return ReadWizardInt(id, value, object); }

// The children of a FacetWiz object of one component.
template <typename Body>
bool ForEachChild(int facetObject, int component, Body body) {
    const auto& ids = WizardDatabaseIDs;
    const double count = Nvx_GetNumChildren(ids.FacetWiz, facetObject, 0, component, 0);
    // Converting a non-finite or too large double to int is undefined, so the count is checked and
    // limited to 10000 first. Child numbers start at 1.
    const int n = std::isfinite(count) ? static_cast<int>(std::clamp(count, 0.0, 10000.0)) : 0;
    for (int c = 1; c <= n; ++c) {
        int error = 0, flag = 0;
        const int child = Nvx_GetChildObjectIndex(ids.FacetWiz, component, error, flag, c, facetObject, 0, 0);
        if (child < 0) continue;
        if (!body(child)) return false;
    }
    return true;
}

bool WriteDrawnDoors(Wall& wall, int facetObject) {
    const auto& ids = WizardDatabaseIDs;
    return ForEachChild(facetObject, ids.DoorWiz, [&](int door) {
        float x = 0, y = 0, w = 0, h = 0, frame = 0;
        int type = 0, groundOnly = 0;
        if (!(ReadChild(ids.DoorWiz_X, x, door) && ReadChild(ids.DoorWiz_Y, y, door) &&
              ReadChild(ids.DoorWiz_Width, w, door) && ReadChild(ids.DoorWiz_Height, h, door) &&
              ReadChild(ids.DoorWiz_FrameWidth, frame, door) && ReadChild(ids.DoorWiz_DoorTypeIdx, type, door) &&
              ReadChild(ids.DoorWiz_GroundFlrOnly, groundOnly, door)))
            return false;
        Fitted f{};
        // A door marked for the ground floor only is passed over on other floors; an unmarked one
        // is tried on each floor kind.
        if ((wall.floorKind == kFloorGround || groundOnly == 0) && Fit(wall, x, y, w, h, 1.0f, f) && f.h > 0.01f &&
            f.w > 0.01f)
            OpaqueDoor(wall, type, f);
        return true;
    });
}

float FrameValue(int id, int element) {
    float v = kMissing;
    // This checks the element itself because the type index is passed in before GlassWritten has
    // tested it. An unreadable or negative value counts as missing.
    if (element < 0 || element > 2 || !ReadElementFloat(id, element, v) || v < 0.0f) return kMissing;
    return v;
}

bool WriteDrawnWindows(Wall& wall, int facetObject) {
    const auto& ids = WizardDatabaseIDs;
    const CVexlShellInfo& shell = wall.shell;
    return ForEachChild(facetObject, ids.WinWiz, [&](int window) {
        float x = 0, y = 0, w = 0, h = 0, percent = 0, frameWidth = 0;
        int t = 0, isDoor = 0, groundOnly = 0;
        if (!(ReadChild(ids.WinWiz_X, x, window) && ReadChild(ids.WinWiz_Y, y, window) &&
              ReadChild(ids.WinWiz_Width, w, window) && ReadChild(ids.WinWiz_Height, h, window) &&
              ReadChild(ids.WinWiz_FramePercent, percent, window) &&
              ReadChild(ids.WinWiz_FrameWidth, frameWidth, window) && ReadChild(ids.WinWiz_GlassTypeIdx, t, window) &&
              ReadChild(ids.WinWiz_IsDoor, isDoor, window) && ReadChild(ids.WinWiz_GroundFlrOnly, groundOnly, window)))
            return false;
        const float conductance = FrameValue(isDoor ? ids.ShellWiz_DoorFrameConduct : ids.ShellWiz_WinFrameConduct, t);
        const float spacer = FrameValue(isDoor ? ids.ShellWiz_DoorSpacerType : ids.ShellWiz_WinSpacerType, t);
        // The ground floor mark holds back only glass doors; a window is written on other floors
        // even when marked.
        if (!(isDoor == 0 || wall.floorKind == kFloorGround || groundOnly == 0) || !(h > 0.0f && w > 0.0f)) return true;
        Fitted f{};
        if (!Fit(wall, x, y, w, h, 2.0f * frameWidth / 12.0f + 0.5f, f)) return true;
        const float frame = FrameOf(frameWidth, percent, f);
        const float glassH = f.h - 2.0f * frame / 12.0f, glassW = f.w - 2.0f * frame / 12.0f;
        if (!(glassH > 0.01f && glassW > 0.01f) || !GlassWritten(wall, t, false)) return true;
        VexlCommand opening(wall.file, "WINDOW", OpeningName(wall, isDoor != 0));
        opening.Quoted("GLASS-TYPE", shell.m_sWinGlassTypeNames[t]);
        opening.Number("X", f.x + frame / 12.0f);
        opening.Number("Y", f.y + frame / 12.0f);
        opening.Number("HEIGHT", glassH);
        opening.Number("WIDTH", glassW);
        FrameKeywords(opening, frame, conductance, static_cast<long>(spacer));
        if (!isDoor) {
            // The top and height as read, before fitting, so that WindowShading can tell how much
            // was cut off.
            const Drawn drawn{y + h, h};
            WindowShading(opening, wall, t, f, frame, &drawn);
        }
        if (ComplianceOn(wall)) {
            if (isDoor)
                WriteDoorGlassComplianceKeywords(opening, t);
            else
                WriteGlassComplianceKeywords(opening, t);
        }
        return true;
    });
}

// The FacetWiz object of the facet: ParentZoneIdx the facet's polygon,
// SegmentNumber the segment key. -1 when none.
int FindFacetObject(int floorKind, const CQzWizFacet& facet, int segmentKey) {
    const auto& ids = WizardDatabaseIDs;
    // The three lists are taken by floor kind, and any kind other than ground or middle falls to
    // the top list, so the caller must rule out invalid kinds.
    const int listId = floorKind == kFloorGround   ? ids.ShellWiz_GroundExtFacets
                       : floorKind == kFloorMiddle ? ids.ShellWiz_MidAboveExtFacets
                                                   : ids.ShellWiz_TopAboveExtFacets;
    const int length = PropertyElementCount(listId);
    for (int k = 0; k < length; ++k) {
        NvbObject* object = nullptr;
        // List elements have consecutive ids. The first empty one ends the search, while an object
        // that is not a usable FacetWiz is only skipped.
        if (!Nvx_SetDataObject(listId + k, object, -1, -1, 0, 0) || !object) break;
        const int index = Nvx_GetObjectIndex(ids.FacetWiz, object, 0);
        // The two reads below address the active object, so each candidate is made active first.
        // The search leaves FacetWiz pointing at the last one tried.
        if (index < 0 || !Nvx_SetActiveObjectIndex(ids.FacetWiz, index, 0, 0)) continue;
        int parent = -1, segment = -1;
        if (ReadWizardInt(ids.FacetWiz_ParentZoneIdx, parent) && ReadWizardInt(ids.FacetWiz_SegmentNumber, segment) &&
            parent == facet.m_nFloor && segment == segmentKey)
            return index;
    }
    return -1;
}

}  // namespace

int WriteWindowsAndDoors(const WallPieceOpenings& piece) {
    if (!piece.facet || piece.floorKind < kFloorGround || piece.floorKind > kFloorTop) return 0;
    int error = 0;
    if (!Nvx_GetObject(WizardDatabaseIDs.ShellWiz, error, -1, 0, 0)) return 0;
    const int object = FindFacetObject(piece.floorKind, *piece.facet, piece.segmentKey);
    if (object < 0) return 0;
    // Doors and windows share this Wall, so their numbers run on: after two opaque doors D1 and
    // D2, a glass door among the WinWiz children becomes D3.
    Wall wall{piece, OrientationWord(piece.orientation)};
    if (!WriteDrawnDoors(wall, object)) return 0;
    if (!WriteDrawnWindows(wall, object)) return 0;
    // Also reached when no opening fitted the piece, so a facet drawn with the wizard still keeps
    // the placed windows and doors out.
    return 1;
}

void WriteWallPieceWindows(const SpaceSurfaceArgs& a, int segmentIndex, int orientation, float left, float right,
                           float bottom, float top) {
    if (!a.facetRecord || !a.facetRecord->m_pFacets) return;
    const CQzWizFacet* facet =
        a.facetRecord->m_pFacets->GetFacet(a.shell.m_SpacePlan.FacetIndexOf(a.spaceNumber), segmentIndex);
    if (!facet) return;
    const WallPieceOpenings piece{.file = a.file,
                                  .shell = a.shell,
                                  .facetRecord = *a.facetRecord,
                                  .facet = facet,
                                  .namePiece = a.namePiece,
                                  .floorKind = a.floor.m_iKind,
                                  .wallNumber = a.counters.exterior - 1,
                                  .orientation = orientation,
                                  .left = left,
                                  .right = right,
                                  .bottom = bottom,
                                  .top = top,
                                  .segmentKey = FacetSegmentKey(a.shifted, facet->m_nSegment),
                                  .writeCompliance = a.writeCompliance,
                                  .complianceMode = a.complianceMode};
    if (WriteWindowsAndDoors(piece)) return;
    Wall wall{piece, OrientationWord(orientation)};
    WritePlacedWindows(wall);
}
