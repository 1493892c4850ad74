/*
 * Writes the surfaces that close a space at its top, and the skylights in them, as commands of the
 * input file. Surfaces refer to their shapes by the polygon names stored in the roof records, so
 * the POLYGON commands must have been written before. The counters in SpaceSurfaceArgs are shared:
 * each surface takes the next exterior or interior number for its name, and a skylight's name is
 * built from the number of a wall already written. Skylights therefore have to follow the ceiling
 * or roof of their space. WritesPitchedRoof and AtticFloorWritten keep the writers in agreement on
 * which surfaces exist and which constructions may be named.
 */
#include <cmath>

#include "outside/interfaces/Norvik.h"
#include "platform/StringUtil.h"
#include "wizard-converter/core/ConversionContext.h"
#include "wizard-converter/core/VexlCommand.h"
#include "wizard-converter/core/WizardDatabaseIDs.h"
#include "wizard-converter/core/WizardReads.h"
#include "wizard-converter/envelope/ComplianceKeywords.h"
#include "wizard-converter/envelope/GeometryHelpers.h"
#include "wizard-converter/model/ShellInfo.h"
#include "wizard-converter/envelope/SpaceSurfaceWriter.h"

// The surfaces above a space (pitched roofs, gables, soffits, the walls of
// the plenum level under the roof, the surfaces under the roof, the ceiling or
// the exposed flat roof) and its skylights.

namespace {

// Also serves as a test: WriteCeilingOrRoof marks a surface as AIR when its construction equals
// this name.
const char kAirWallConstruction[] = "Default Air Wall Construction";
const char kSkylightRoofConstruction[] = "Skylt Roof Construction";
// Skylight centres are stored in hundredths with this added, so that negative positions stay
// positive: 1001250 stands for 12.5 and 999500 for -5.
constexpr double kCentreOffset = 1000000.0;
constexpr int kTubularCategory = 97;
constexpr int kShellGlassCategory = 98;
constexpr int kComplianceCategory = 99;

// A surface without angles counts as flat (0), so it is handled as a plain roof and not as a gable
// or soffit.
double Tilt(const CRoofSurface& s) { return s.m_Angles.empty() ? 0.0 : s.m_Angles.front(); }
// Gables stand upright at 90 degrees and soffits face down at 180; the narrow band absorbs
// rounding in the stored angle.
bool IsGable(const CRoofSurface& s) { return Tilt(s) > 89.999999 && Tilt(s) < 90.000001; }
bool IsSoffit(const CRoofSurface& s) { return Tilt(s) > 179.999999 && Tilt(s) < 180.000001; }

// X and Y: a gable's own point, else the surface's first vertex.
void WriteSurfacePoint(VexlCommand& surface, const CRoofSurface& s) {
    if (IsGable(s)) {
        surface.Number("X", s.GableX());
        surface.Number("Y", s.GableY());
    } else {
        const Roof3DPoint p = s.GetVertex(0);
        surface.Number("X", static_cast<float>(p.x));
        surface.Number("Y", static_cast<float>(p.y));
    }
}

// Gates optional keywords: the skylight code reads a value first and, for wells and curbs, mostly
// leaves the keyword out unless this holds for the object.
bool UserEntered(int id, int object) { return Nvx_GetBDDataStatus(id, object, 0, 0) == 7; }

// Into 0..360, with values just short of 360 taken below 0.
double IntoCircle(double angle) {
    // At most one turn is added or taken away, so the input must lie within a turn of the circle.
    // -30 becomes 330, and 359.995 becomes -0.005.
    if (angle > 359.99)
        angle -= 360.0;
    else if (angle < 0.0)
        angle += 360.0;
    return angle;
}

// The distance and angle (degrees) of dx, dy.
void Polar(double dx, double dy, double& distance, double& angle) {
    distance = std::sqrt(dx * dx + dy * dy);
    // Keeps the division below away from a dx of nearly 0. When dy is 0 too the angle comes out as
    // 90, which has no effect at distance 0.
    if (std::fabs(dx) < 0.001)
        angle = dy < 0.0 ? -90.0 : 90.0;
    else
        angle = std::atan(dy / dx) * 180.0 / kEnvelopePi + (dx < 0.0 ? 180.0 : 0.0);
}

template <typename T>
bool Has(const std::vector<T>& v, int i) {
    // The placement record is a set of parallel arrays that may differ in length, so each array is
    // tested for an index before it is read.
    return i >= 0 && i < static_cast<int>(v.size());
}

// Writes the skylights of one space. Write picks one of three layouts, and each layout writes the
// carrying roof just before its first usable skylight, then one WINDOW per skylight. Entries with
// no position or size are passed over.
class SkylightWriter {
public:
    // Keeps references only, so the arguments must outlive the writer, and a.skylights must not be
    // null; WriteSkylights tests that before.
    explicit SkylightWriter(const SpaceSurfaceArgs& a) : a_(a), p_(*a.skylights) {}

    void Write() {
        const int index = a_.spaceNumber - 1;
        // A space the placement record has no entry for gets no skylights.
        if (!Has(p_.m_SpaceCount, index) || !Has(p_.m_SpaceFirst, index) ||
            p_.m_SpaceCount[static_cast<std::size_t>(index)] == 0)
            return;
        // Modes 0 and 2 use one size and glass for the whole space. Mode 3 has its own data for
        // each skylight, placed flat without a pitched roof and on the roof surfaces with one.
        // Mode 1 goes on the roof surfaces in either case, and other modes write nothing.
        const int mode = Nvx_GetCustomSkyltFlags();
        if (mode == 0 || mode == 2)
            Standard(index);
        else if (mode == 3 && !Nvx_GetPitchedRoof())
            PerSkylight(index);
        else if (mode == 1 || mode == 3)
            OnRoofSurfaces(index);
    }

private:
    bool AboveNamed() const { return !a_.spaceAbove.empty(); }
    // Also false when the shell's skylight glass is not in order, in which case no layout writes a
    // skylight or a roof for it.
    bool Sized(double width, double length) const {
        return width > 0.01 && length > 0.01 && a_.shell.m_iSkyGlassTypeOK;
    }
    int Count(int index) const { return p_.m_SpaceCount[static_cast<std::size_t>(index)]; }
    int First(int index) const { return p_.m_SpaceFirst[static_cast<std::size_t>(index)]; }
    static double Hundredths(double v) { return v / 100.0; }

    // The roof surface that carries the skylights, once before the first.
    void SkylightRoof(const CRoofSurface* surface, double x, double y, double azimuth) {
        // With no space above, WriteCeilingOrRoof has given the space an exterior roof that can
        // carry the windows. With one above, the top is an interior surface, and the skylights
        // need an exterior wall of their own.
        if (!AboveNamed()) return;
        VexlCommand roof(a_.file, "EXTERIOR-WALL",
                         SurfaceName(a_, plat::Format("Skylt Roof%s.E%d)", a_.namePiece.c_str(),
                                                      NextNumber(a_.counters.exterior))));
        roof.Quoted("CONSTRUCTION", kSkylightRoofConstruction);
        roof.Symbol("LOCATION", "TOP");
        // Only the pitched layout passes a surface; the flat layouts rely on LOCATION TOP for the
        // placing.
        if (surface) {
            roof.Quoted("POLYGON", surface->PolyName());
            roof.Number("AZIMUTH", static_cast<float>(azimuth));
            roof.Number("TILT", static_cast<float>(Tilt(*surface)));
            roof.Number("X", static_cast<float>(x));
            roof.Number("Y", static_cast<float>(y));
            roof.Number("Z", a_.skylightRoofZ);
        }
    }

    // The skylight's WINDOW name, on the wall written last.
    std::string WindowName() {
        // A counter already stands one past the last number used, so one is taken off: with the
        // interior counter at 5, the name says E4.
        const int wall = AboveNamed() ? a_.counters.interior - 1 : a_.counters.exterior - 1;
        return SurfaceName(a_, plat::Format("Skylt%s.E%d.S%d)", a_.namePiece.c_str(), wall,
                                            NextNumber(a_.counters.skylight)));
    }

    bool Position(int j, double& x, double& y) const {
        if (!Has(p_.m_CentreX, j) || !Has(p_.m_CentreY, j)) return false;
        x = (p_.m_CentreX[static_cast<std::size_t>(j)] - kCentreOffset) / 100.0;
        y = (p_.m_CentreY[static_cast<std::size_t>(j)] - kCentreOffset) / 100.0;
        return true;
    }

    // Size and origin are held once per space here and are indexed by space, while the centres are
    // indexed by skylight, from First(index) for Count(index) entries.
    void Standard(int index) {
        if (!Has(p_.m_Width, index) || !Has(p_.m_Length, index) || !Has(p_.m_OriginX, index) ||
            !Has(p_.m_OriginY, index))
            return;
        const auto& ids = WizardDatabaseIDs;
        const std::size_t s = static_cast<std::size_t>(index);
        const double width = Hundredths(p_.m_Width[s]), length = Hundredths(p_.m_Length[s]);
        const double ox = Hundredths(p_.m_OriginX[s]), oy = Hundredths(p_.m_OriginY[s]);
        if (!Sized(width, length)) return;
        std::string glass;
        int category = 0;
        ReadWizardString(ids.ShellWiz_SkyltGlassType, glass);
        ReadWizardInt(ids.ShellWiz_GlazingCategory, category);
        // The glass name is settled in steps, the later ones winning: the wizard's name, the fixed
        // name for the shell's own glass, the shell's affix, and last the name actually written.
        if (category == kShellGlassCategory) glass = "Skylight GT";
        if (!glass.empty() && (category == kShellGlassCategory || category == kComplianceCategory))
            a_.shell.m_NameAffix.ApplyToName(glass, 1, 1);
        // The name the glass type was written under: an equal one of an
        // earlier shell when duplicates are prevented.
        if ((category == kShellGlassCategory || category == kComplianceCategory) &&
            !a_.shell.m_sSkyGlassTypeName.empty())
            glass = a_.shell.m_sSkyGlassTypeName;
        // The roof waits for the first skylight that has a position, so a space without one gets
        // no empty roof.
        bool roofWritten = false;
        for (int j = First(index); j < First(index) + Count(index); ++j) {
            double cx = 0.0, cy = 0.0;
            if (!Position(j, cx, cy)) continue;
            if (!roofWritten) SkylightRoof(nullptr, 0.0, 0.0, 0.0);
            roofWritten = true;
            VexlCommand window(a_.file, "WINDOW", WindowName());
            if (!glass.empty()) window.Quoted("GLASS-TYPE", glass);
            // Turns a centre in building coordinates into the window's corner measured from the
            // space's origin: centre 30, origin 10 and width 4 give 20 - 2 = 18.
            window.Number("X", static_cast<float>(cx - ox - width / 2.0));
            window.Number("Y", static_cast<float>(cy - oy - length / 2.0));
            window.Number("HEIGHT", static_cast<float>(length));
            window.Number("WIDTH", static_cast<float>(width));
            int flag = 0;
            ReadWizardInt(ids.ShellWiz_SkyltDomed, flag);
            window.Symbol("WINDOW-TYPE", flag ? "SKYLIGHT-DOMED" : "SKYLIGHT-FLAT");
            flag = 0;
            ReadWizardInt(ids.ShellWiz_SkyltDiffusing, flag);
            window.Symbol("DIFFUSING-GLASS", flag ? "YES" : "NO");
            float depth = 0.0f;
            // A light well is written only when the shell has daylighting and the depth is
            // positive. The depth itself is added only when it was entered.
            if (a_.shell.m_iDaylighting && ReadWizardFloat(ids.ShellWiz_LtWellDepth, depth) && depth > 0.0f) {
                window.Symbol("LIGHT-WELL", "YES");
                if (UserEntered(ids.ShellWiz_LtWellDepth, -1)) window.Number("WELL-DEPTH", depth);
                float reflect = -1.0f;
                if (ReadWizardFloat(ids.ShellWiz_LtWellInsRefl, reflect) &&
                    UserEntered(ids.ShellWiz_LtWellInsRefl, -1) && reflect >= 0.0f && reflect <= 100.0f)
                    window.Number("WELL-VIS-REFLECT", static_cast<float>(reflect / 100.0));
            }
            Compliance(window, category, -1, ids.ShellWiz_T24SkyltProduct, ids.ShellWiz_T24SkyltFrame, -1);
        }
    }

    void PerSkylight(int index) {
        bool roofWritten = false;
        for (int j = First(index); j < First(index) + Count(index); ++j) {
            double cx = 0.0, cy = 0.0;
            // Unlike in Standard, size and origin are indexed by skylight here, so one incomplete
            // entry is skipped without losing the others.
            if (!Position(j, cx, cy) || !Has(p_.m_Width, j) || !Has(p_.m_Length, j) || !Has(p_.m_OriginX, j) ||
                !Has(p_.m_OriginY, j))
                continue;
            const std::size_t s = static_cast<std::size_t>(j);
            const double width = Hundredths(p_.m_Width[s]), length = Hundredths(p_.m_Length[s]);
            if (!Sized(width, length)) continue;
            if (!roofWritten) SkylightRoof(nullptr, 0.0, 0.0, 0.0);
            roofWritten = true;
            VexlCommand window(a_.file, "WINDOW", WindowName());
            WriteGlassType(window, j);
            window.Number("X", static_cast<float>(cx - Hundredths(p_.m_OriginX[s]) - width / 2.0));
            window.Number("Y", static_cast<float>(cy - Hundredths(p_.m_OriginY[s]) - length / 2.0));
            CommonParts(window, j, width, length, false);
        }
    }

    // Goes through the surfaces of the first roof zone and, for each, searches all skylights for
    // those assigned to both this surface and this space. Without a roof zone or the shifted space
    // polygon there is nothing to measure from, and no skylight is written.
    void OnRoofSurfaces(int index) {
        if (a_.shell.m_RoofZones.empty() || !a_.shifted) return;
        const CRoofZone& zone = *a_.shell.m_RoofZones.front();
        const double ox = a_.shifted->m_dOriginX, oy = a_.shifted->m_dOriginY;
        const double polygonAzimuth = a_.shifted->m_dAzimuth;
        for (int r = 0; r < zone.NumSurfaces(); ++r) {
            const CRoofSurface* surface = zone.GetSurface(r);
            if (!surface || IsGable(*surface) || IsSoffit(*surface)) continue;
            const Roof3DPoint p0 = surface->GetVertex(0), p1 = surface->GetVertex(1);
            bool roofWritten = false;
            // Worked out once with the surface's roof and then reused for every skylight on it, so
            // it must live outside the inner loop.
            double turn = 0.0;
            for (int j = 0; j < static_cast<int>(p_.m_RoofSurface.size()); ++j) {
                const std::size_t s = static_cast<std::size_t>(j);
                if (p_.m_RoofSurface[s] != r || !Has(p_.m_Space, j) || p_.m_Space[s] != index) continue;
                double cx = 0.0, cy = 0.0;
                if (!Position(j, cx, cy) || !Has(p_.m_Width, j) || !Has(p_.m_Length, j)) continue;
                const double width = Hundredths(p_.m_Width[s]), length = Hundredths(p_.m_Length[s]);
                if (!Sized(width, length)) continue;
                if (!roofWritten && AboveNamed()) {
                    double distance = 0.0, angle = 0.0;
                    // The surface's first vertex is taken relative to the space's origin and
                    // turned by the polygon's azimuth: a vertex 10 along x with an azimuth of 90
                    // ends up at X 0, Y 10.
                    Polar(p0.x - ox, p0.y - oy, distance, angle);
                    const double to = (polygonAzimuth + angle) * kEnvelopePi / 180.0;
                    // The angle of the surface's first edge, in degrees and relative to the space:
                    // an edge at 0 with a polygon azimuth of 30 gives 0 - 30 + 180 = 150.
                    turn = IntoCircle(Nvx_CalcVexlAngle(p0, p1) * 180.0 / kEnvelopePi - polygonAzimuth + 180.0);
                    SkylightRoof(surface, distance * std::cos(to), distance * std::sin(to), turn);
                }
                roofWritten = true;
                double distance = 0.0, angle = 0.0;
                // The centre is measured from the surface's first vertex and turned into the
                // surface's own axes. An offset of -5, 0 has the angle 180; with a turn of 180 it
                // becomes 0, so a width of 4 gives X = 5 - 2 = 3.
                Polar(cx - ox - p0.x, cy - oy - p0.y, distance, angle);
                const double turned = IntoCircle(angle + turn) * kEnvelopePi / 180.0;
                VexlCommand window(a_.file, "WINDOW", WindowName());
                WriteGlassType(window, j);
                window.Number("X", static_cast<float>(distance * std::cos(turned) - width / 2.0));
                window.Number("Y", static_cast<float>(distance * std::sin(turned) - length / 2.0));
                CommonParts(window, j, width, length, true);
            }
        }
    }

    // The name is looked up among the glass types recorded in the context, so these must be
    // recorded first. For a type not found there the window gets no GLASS-TYPE keyword.
    void WriteGlassType(VexlCommand& window, int j) {
        std::string glass;
        if (Has(p_.m_SkyTypWiz, j) &&
            FindSkylightGlassTypeName(window.Context(), glass, p_.m_SkyTypWiz[static_cast<std::size_t>(j)]))
            window.Quoted("GLASS-TYPE", glass);
    }

    // The rest of the skylight's WINDOW.
    void CommonParts(VexlCommand& window, int j, double width, double length, bool onRoofSurface) {
        const auto& ids = WizardDatabaseIDs;
        // Two wizard objects describe a skylight, the skylight itself and its type. An index of -1
        // takes the place of one the placement record does not hold.
        const int sky = Has(p_.m_SkyltWiz, j) ? p_.m_SkyltWiz[static_cast<std::size_t>(j)] : -1;
        const int type = Has(p_.m_SkyTypWiz, j) ? p_.m_SkyTypWiz[static_cast<std::size_t>(j)] : -1;
        int category = 0;
        float diameter = -1.0f;
        ReadWizardInt(ids.SkyTypWiz_GlazingCategory, category, type);
        ReadWizardFloat(ids.SkyltWiz_TubeDiameter, diameter, sky);
        // Both the category and a positive diameter are needed; a tubular type without a diameter
        // is written as an ordinary skylight with height and width.
        const bool tubular = category == kTubularCategory && diameter > 0.0f;
        if (tubular) {
            window.Symbol("WINDOW-TYPE", "SKYLIGHT-TUBULAR");
            window.Number("TUBE-DIAMETER", diameter);
            float tube = 0.0f;
            // A length that was not entered is still written for a space with pitched roof
            // surfaces.
            if ((UserEntered(ids.SkyltWiz_TubeLength, sky) ||
                 (!a_.shell.m_RoofZones.empty() && !a_.space.m_RoofSurfaces.empty())) &&
                ReadWizardFloat(ids.SkyltWiz_TubeLength, tube, sky) && tube > 0.0f)
                window.Number("TUBE-LENGTH", tube);
        } else {
            window.Number("HEIGHT", static_cast<float>(length));
            window.Number("WIDTH", static_cast<float>(width));
            int domed = 0;
            ReadWizardInt(ids.SkyTypWiz_Domed, domed, type);
            window.Symbol("WINDOW-TYPE", domed ? "SKYLIGHT-DOMED" : "SKYLIGHT-FLAT");
        }
        int diffusing = 0;
        ReadWizardInt(ids.SkyTypWiz_Diffusing, diffusing, type);
        window.Symbol("DIFFUSING-GLASS", diffusing ? "YES" : "NO");
        const struct {
            const char* keyword;
            int sky, type;
        } curbs[] = {{"CURB-HEIGHT", ids.SkyltWiz_CurbHeight, ids.SkyTypWiz_CurbHeight},
                     {"CURB-CONDUCT", ids.SkyltWiz_CurbConduct, ids.SkyTypWiz_CurbConduct},
                     {"CURB-ABS", ids.SkyltWiz_CurbAbsorp, ids.SkyTypWiz_CurbAbsorp}};
        // The value always comes from the skylight, but having been entered on either the skylight
        // or its type is enough to write it. Zero is a valid curb value, while a failed read is
        // left out.
        for (const auto& c : curbs) {
            float v = -1.0f;
            if (ReadWizardFloat(c.sky, v, sky) && v >= 0.0f && (UserEntered(c.sky, sky) || UserEntered(c.type, type)))
                window.Number(c.keyword, v);
        }
        float depth = 0.0f, well = 0.0f;
        // HasLightWell is a yes/no answer read as a float, hence the comparison with 0.5. Tubular
        // skylights never get a well.
        if (!tubular && a_.shell.m_iDaylighting && ReadWizardFloat(ids.SkyltWiz_HasLightWell, well, sky) &&
            well > 0.5f && ReadWizardFloat(ids.SkyltWiz_WellDepth, depth, sky) && depth > 0.0f) {
            window.Symbol("LIGHT-WELL", "YES");
            // On a roof surface a depth that was not entered is also written once it reaches the
            // plenum height plus 1.5: with a plenum of 4, from 5.5 on.
            if (UserEntered(ids.SkyltWiz_WellDepth, sky) || (onRoofSurface && depth >= a_.shell.m_fPlenumHeight + 1.5f))
                window.Number("WELL-DEPTH", depth);
            float reflect = -1.0f;
            if (ReadWizardFloat(ids.SkyltWiz_WellInsRefl, reflect, sky) && reflect >= 0.0f && reflect <= 100.0f &&
                (UserEntered(ids.SkyltWiz_WellInsRefl, sky) || UserEntered(ids.SkyTypWiz_WellInsRefl, type)))
                window.Number("WELL-VIS-REFLECT", static_cast<float>(reflect / 100.0));
            float v = 0.0f;
            if (ReadWizardFloat(ids.SkyltWiz_WellBotWidth, v, sky) && v > 0.0f &&
                UserEntered(ids.SkyltWiz_WellBotWidth, sky))
                window.Number("WELL-WIDTH-BOT", v);
            v = 0.0f;
            if (ReadWizardFloat(ids.SkyltWiz_WellBotLength, v, sky) && v > 0.0f &&
                UserEntered(ids.SkyltWiz_WellBotLength, sky))
                window.Number("WELL-LENGTH-BOT", v);
        }
        Compliance(window, category, type, ids.SkyltWiz_T24SkyltProduct, ids.SkyltWiz_T24SkyltFrame, sky);
    }

    // type below 0: the shell's own skylight glass.
    void Compliance(VexlCommand& window, int category, int type, int productId, int frameId, int object) {
        // Mode 1 gets no compliance keywords at all. In other modes C-IS-SKYLIGHT is always
        // written, and the rest only when writeCompliance is at least 1.
        if (a_.complianceMode == 1) return;
        window.Number("C-IS-SKYLIGHT", 11.0f);
        if (a_.writeCompliance < 1) return;
        // This category has its own set of keywords, taken from the shell or the skylight type,
        // which replaces the product and frame types below.
        if (category == kComplianceCategory) {
            if (type < 0)
                WriteShellSkylightComplianceKeywords(window);
            else
                WriteSkyTypeComplianceKeywords(window, type);
            return;
        }
        float v = 0.0f;
        if (ReadWizardFloat(productId, v, object)) window.Number("C-PRODUCT-TYPE", v);
        if (ReadWizardFloat(frameId, v, object)) window.Number("C-FRAME-TYPE", v);
    }

    const SpaceSurfaceArgs& a_;
    const CNvbSkylightPlacement& p_;
};

}  // namespace

// The first entry with a matching object wins. On 0 the name is left empty, so no earlier content
// can be mistaken for a result.
int FindSkylightGlassTypeName(const ConversionContext& context, std::string& name, int skyTypeObject) {
    name.clear();
    for (const SkylightGlassType& type : context.skylightGlassTypes)
        if (type.object == skyTypeObject) {
            name = type.name;
            return 1;
        }
    return 0;
}

// The attic floor's construction is written from its layers only: one given
// by its R-value alone counts as described but is never written, and a
// surface naming it would name nothing.
bool AtticFloorWritten(const CVexlShellInfo& shell) {
    int layers = 0;
    // A shell that tracks its constructions knows what was written, and that record decides.
    // Otherwise the answer is worked out from the wizard: the kind must be defined, named and have
    // at least one layer.
    if (shell.m_bConsTracked) return shell.m_bConsWritten[kConsAFlr] && !shell.m_sConsNames[kConsAFlr].empty();
    return ConstructionKindDefined(kConsAFlr) && !shell.m_sConsNames[kConsAFlr].empty() &&
           ReadWizardInt(WizardDatabaseIDs.ShellWiz_AFlrConsNumLayers, layers) && layers > 0;
}

// WriteCeilingOrRoof relies on this before it leaves a ceiling to the under-roof surfaces, so it
// must hold exactly when WriteRoofSurfaces is to run for the space.
bool WritesPitchedRoof(const SpaceSurfaceArgs& a) {
    return a.spaceKind == 0 && a.topFloor && a.shell.m_iHasExposedRoof && !a.shell.m_RoofZones.empty() &&
           !a.space.m_RoofSurfaces.empty();
}

// Writes three groups in turn: the outer roof with gables and soffits, the walls of the plenum
// level, and the interior surfaces towards the attic. The last group names the first roof zone as
// its neighbour, so the shell must have one whenever the space has such surfaces.
void WriteRoofSurfaces(const SpaceSurfaceArgs& a) {
    const CVexlShellInfo& shell = a.shell;
    const auto& cons = shell.m_sConsNames;
    for (const auto& s : a.space.m_RoofSurfaces) {
        if (!s) continue;
        const bool gable = IsGable(*s), soffit = IsSoffit(*s);
        // Gables and soffits are built like exterior walls, and only sloping surfaces use the roof
        // construction.
        const std::string construction =
            gable || soffit ? ConstructionOrDefault(a, a.space.m_sExtWallCons, WrittenConstruction(shell, kConsEWall))
                            : ConstructionOrDefault(a, a.space.m_sRoofCons, WrittenConstruction(shell, a.roofKind));
        // The test comes before NextNumber is called, so a skipped surface uses up no number.
        if (construction.empty()) continue;
        const char* pattern = gable ? "Gable%s.E%d)" : soffit ? "Soffet%s.E%d)" : "Roof%s.E%d)";
        VexlCommand roof(a.file, "EXTERIOR-WALL",
                         SurfaceName(a, plat::Format(pattern, a.namePiece.c_str(), NextNumber(a.counters.exterior))));
        WriteConstructionKeyword(roof, construction);
        roof.Quoted("POLYGON", s->PolyName());
        roof.Number("AZIMUTH", s->Azimuth());
        roof.Number("TILT", static_cast<float>(Tilt(*s)));
        if (!soffit) roof.Symbol("SHADING-SURFACE", "YES");
        WriteSurfacePoint(roof, *s);
        // The pitched roof starts one full storey above the space's floor, whereas the plenum
        // walls below start at the space's own height.
        roof.Number("Z", shell.m_fFlrToFlr);
        if (!gable && !soffit) WriteWallEmissivity(roof, a);
    }
    if (shell.m_fPlenumHeight > 0.0f) {
        const std::string construction =
            ConstructionOrDefault(a, a.space.m_sExtWallCons, WrittenConstruction(shell, kConsEWall));
        for (const auto& s : a.space.m_RoofPlenumSurfaces) {
            if (!s || construction.empty()) continue;
            VexlCommand wall(a.file, "EXTERIOR-WALL",
                             SurfaceName(a, plat::Format("Wall%s.E%d)", a.namePiece.c_str(),
                                                         NextNumber(a.counters.exterior))));
            WriteConstructionKeyword(wall, construction);
            wall.Quoted("POLYGON", s->PolyName());
            wall.Number("AZIMUTH", s->Azimuth());
            wall.Number("TILT", static_cast<float>(Tilt(*s)));
            wall.Number("X", s->GableX());
            wall.Number("Y", s->GableY());
            wall.Number("Z", a.spaceHeight);
            wall.Symbol("SHADING-SURFACE", "YES");
        }
    }
    // Without a written attic floor the surface becomes an air wall, since naming the missing
    // construction would refer to nothing.
    const bool described = AtticFloorWritten(shell);
    for (const auto& s : a.space.m_IntRoofSurfaces) {
        if (!s) continue;
        VexlCommand under(a.file, "INTERIOR-WALL",
                          SurfaceName(a, plat::Format("UnderRf%s.I%d)", a.namePiece.c_str(),
                                                      NextNumber(a.counters.interior))));
        under.Quoted("CONSTRUCTION", described ? cons[kConsAFlr] : std::string(kAirWallConstruction));
        under.Quoted("POLYGON", s->PolyName());
        under.Number("AZIMUTH", s->Azimuth());
        under.Number("TILT", static_cast<float>(Tilt(*s)));
        WriteSurfacePoint(under, *s);
        under.Number("Z", shell.m_fFlrToFlr);
        if (!described) under.Symbol("INT-WALL-TYPE", "AIR");
        under.Quoted("NEXT-TO", shell.m_RoofZones.front()->Name());
    }
}

// The first matching case decides what closes the space. True means the top has been dealt with,
// even when nothing was written for want of a construction or a space above; false means this kind
// or part of space has no top to write here.
bool WriteCeilingOrRoof(const SpaceSurfaceArgs& a) {
    const CVexlShellInfo& shell = a.shell;
    const auto& cons = shell.m_sConsNames;
    const int kind = a.spaceKind;
    if (kind == 2) return false;
    if (kind == 1 && !a.topFloor && a.multiLevelPart == 2) return false;
    const bool above = !a.spaceAbove.empty();
    const float plenum = a.space.m_fPlenumHeight;

    auto airSurface = [&](const char* pattern, const std::string& construction) {
        VexlCommand surface(a.file, "INTERIOR-WALL",
                            SurfaceName(a,
                                        plat::Format(pattern, a.namePiece.c_str(), NextNumber(a.counters.interior))));
        surface.Quoted("CONSTRUCTION", construction);
        // The type follows from the construction, so callers choose only the construction and a
        // real attic floor is not marked as air.
        if (construction == kAirWallConstruction) surface.Symbol("INT-WALL-TYPE", "AIR");
        surface.Symbol("LOCATION", "TOP");
        surface.Quoted("NEXT-TO", a.spaceAbove);
    };

    // A lower part with a plenum over it opens into that plenum through an air surface. A plenum
    // of 0.1 or less counts as none and falls through to the cases below.
    if (a.multiLevelPart == 0 && plenum > 0.1f) {
        if (above) airSurface("MLCeilg%s.I%d)", kAirWallConstruction);
        return true;
    }
    // The space meets the roof zone directly, with no attic or plenum between, except for kind 1,
    // which takes this path whatever the shell's attic and plenum.
    if ((a.topFloor || a.multiLevelPart == 1 || (a.multiLevelPart == 0 && plenum <= 0.1f)) && shell.m_iHasExposedRoof &&
        above && !shell.m_RoofZones.empty() && (kind == 1 || (!shell.m_iHasAttic && shell.m_fPlenumHeight < 0.01f))) {
        const bool attic =
            a.multiLevelPart == 2 && (kind == 0 || (kind == 1 && !shell.m_iHasAttic)) && AtticFloorWritten(shell);
        airSurface("UnderRf%s.I%d)", attic ? cons[kConsAFlr] : std::string(kAirWallConstruction));
        return true;
    }
    if (above) {
        // The top floor below an attic is closed by the attic floor; elsewhere the ordinary
        // ceiling construction is used.
        const int ceiling = a.topFloor && shell.m_iHasAttic ? kConsAFlr : kConsCeilg;
        // A ceiling wholly under the roof is left to the under-roof surfaces;
        // a space that wrote none still needs one to meet what lies over it.
        const bool underRoof = a.topFloor && a.space.m_fPctCeilingUnderRoof == 100.0f;
        // All three conditions are needed: leaving the ceiling out when no under-roof surface was
        // written would leave the space open at the top.
        const bool leftToUnderRoof = underRoof && WritesPitchedRoof(a) && !a.space.m_IntRoofSurfaces.empty();
        const bool described =
            ceiling == kConsAFlr ? AtticFloorWritten(shell) : !DescribedConstruction(shell, ceiling).empty();
        if (!leftToUnderRoof && described) {
            VexlCommand surface(a.file, "INTERIOR-WALL",
                                SurfaceName(a, plat::Format("Ceiling%s.I%d)", a.namePiece.c_str(),
                                                            NextNumber(a.counters.interior))));
            WriteConstructionKeyword(surface, cons[ceiling]);
            surface.Symbol("LOCATION", "TOP");
            WriteNextTo(surface, a, a.spaceAbove);
            // A ceiling only partly under the roof has its own outline. The name has to equal that
            // of the space's POLYGON command, such as "Space Ceiling Poly 3" for space 3.
            if (!underRoof && a.topFloor && shell.m_iHasExposedRoof && a.space.m_pCeiling)
                surface.Quoted("POLYGON", plat::Format("Space Ceiling Poly %d", a.spaceNumber));
        }
        return true;
    }
    // Nothing lies above, so the space is closed by an exterior roof, provided the shell's roof is
    // exposed and a construction is known.
    const std::string roof = ConstructionOrDefault(a, a.space.m_sRoofCons, WrittenConstruction(shell, a.roofKind));
    if (shell.m_iHasExposedRoof && !roof.empty()) {
        float emissivity = -1.0f;
        ReadWizardFloat(WizardDatabaseIDs.ShellWiz_RoofEmiss, emissivity);
        VexlCommand surface(a.file, "EXTERIOR-WALL",
                            SurfaceName(a, plat::Format("Roof%s.E%d)", a.namePiece.c_str(),
                                                        NextNumber(a.counters.exterior))));
        WriteConstructionKeyword(surface, roof);
        surface.Symbol("LOCATION", "TOP");
        if (a.shadingSurfaces) surface.Symbol("SHADING-SURFACE", "YES");
        // An emissivity of 0.9 is left out, tested as a band because the value is a float; the
        // starting value of -1 keeps an unread one out too.
        if (emissivity >= 0.0f && !(emissivity > 0.899f && emissivity < 0.901f))
            surface.Number("OUTSIDE-EMISS", emissivity);
    }
    return true;
}

// Writes the outer surfaces of the roof zone itself, not of a space below it. It depends on
// WriteRoofPolygon having stored the polygon names, and takes its constructions from the shell
// alone.
void WriteRoofZoneSurfaces(CVexlOutputFile& file, CVexlShellInfo& shell, const CRoofZone& zone,
                           const std::string& namePiece, int* exteriorCounter, double floorLevel) {
    float emissivity = -1.0f;
    ReadWizardFloat(WizardDatabaseIDs.ShellWiz_RoofEmiss, emissivity);
    for (int j = 0; j < zone.NumSurfaces(); ++j) {
        const CRoofSurface* s = zone.GetSurface(j);
        // A surface whose POLYGON was not written has no shape to give.
        if (!s || s->PolyName().empty()) continue;
        const bool gable = IsGable(*s), soffit = IsSoffit(*s);
        const std::string construction = WrittenConstruction(shell, gable || soffit ? kConsEWall : kConsRoof);
        if (construction.empty()) continue;
        std::string name = plat::Format(gable    ? "Gable%s.E%d)"
                                        : soffit ? "Soffet%s.E%d)"
                                                 : "Roof%s.E%d)",
                                        namePiece.c_str(), exteriorCounter ? NextNumber(*exteriorCounter) : 0);
        shell.m_NameAffix.ApplyToName(name, 1, 1);
        VexlCommand surface(file, "EXTERIOR-WALL", name);
        surface.Quoted("CONSTRUCTION", construction);
        surface.Quoted("POLYGON", s->PolyName());
        surface.Number("AZIMUTH", s->Azimuth());
        surface.Number("TILT", static_cast<float>(Tilt(*s)));
        surface.Symbol("SHADING-SURFACE", "YES");
        const Roof3DPoint first = s->GetVertex(0);
        surface.Number("X", static_cast<float>(first.x));
        surface.Number("Y", static_cast<float>(first.y));
        // Heights are given relative to the zone's floor: a first vertex at 24 over a floor level
        // of 20 gives 4.
        surface.Number("Z", static_cast<float>(first.z - floorLevel));
        if (emissivity >= 0.0f) surface.Number("OUTSIDE-EMISS", emissivity);
    }
}

void WriteSkylights(const SpaceSurfaceArgs& a) {
    // Skylights belong to the part of a space that reaches the roof: a top-floor space of kind 0,
    // part 1 of a multi-level space, or part 0 when there is no plenum over it.
    const bool placed = (a.topFloor && a.spaceKind == 0) || a.multiLevelPart == 1 ||
                        (a.multiLevelPart == 0 && a.space.m_fPlenumHeight <= 0.1f);
    if (!placed || !a.skylights || !a.shell.m_iHasExposedRoof) return;
    SkylightWriter(a).Write();
}
