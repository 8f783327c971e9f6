/*
 * Builds the character's body as three merged shapes (skin, suit and trim), each grown by
 * appending lofted tubes. A part first lays out sections: centres, widths, depths and an exponent,
 * mostly spaced along a straight axis with AlongAxis. Tube fills in the shared loft options and a
 * TSkinChain of positions and bone indices. TiledLoft then sets v by arc length and lofts. Limbs
 * are described once from the left joints: side -1 mirrors positions in x and swaps in the right
 * bones. BuildCharacterShapes calls every part in a fixed order.
 */
#include "character_body.h"

#include "character_head.h"
#include "character_skeleton.h"
#include "shape_loft.h"
#include "shape_skin.h"

#include <cmath>

namespace datagen {

using vantor::TVec3;

namespace {

// Texture tiles per metre on the suit and trim, whose textures repeat.
constexpr float kSuitTiling = 4, kTrimTiling = 8;

// Returns the bone's rest position from the skeleton table, by reference into that table.
const TVec3& Joint(int bone) {
    return CharacterSkeleton()[bone].position;
}

// Side 1 returns p unchanged; side -1 reflects it across the plane x = 0.
TVec3 Mirror(const TVec3& p, float side) {
    return {p.x * side, p.y, p.z};
}

// Any positive side keeps the left bone; otherwise the mirrored bone is used.
int Side(int leftBone, float side) {
    return side > 0 ? leftBone : MirrorBone(leftBone);
}

// Round sections (width = depth) at distances along a straight axis.
struct TRound {
    // at is a distance along the axis and radius is used for both width and depth.
    float at, radius;
};

// Places each round at origin + axis × at. The axis is not normalised here, so at is measured in
// axis lengths; every caller passes a unit axis.
std::vector<TLoftSection> AlongAxis(const TVec3& origin, const TVec3& axis,
                                    std::initializer_list<TRound> rounds, float power = 2) {
    std::vector<TLoftSection> sections;
    for (const TRound& r : rounds)
        sections.push_back({origin.Plus(axis.Scale(r.at)), r.radius, r.radius, power, 0});
    return sections;
}

// A closed, tiled tube: the usual options of every limb.
TLoftOptions Tube(int sides, float tiling, const std::vector<TLoftSection>& sections,
                  const TSkinChain& chain, const TVec3& reference = {0, 0, -1}) {
    // Three loft steps per span, three cap rings and both ends closed. Callers override these
    // afterwards where a part needs other values.
    TLoftOptions o;
    o.sides = sides;
    o.stepsPerSpan = 3;
    o.capRings = 3;
    o.capStart = o.capEnd = true;
    o.reference = reference;
    // uScale is the number of texture repeats around the tube, taken from the widest section's
    // girth estimate of 3.3 × (width + depth), rounded to a whole count and at least 1. For
    // example, the trouser leg's widest round of 0.086 gives 3.3 × 0.172 × 4 ≈ 2.27, which becomes
    // 2.
    float girth = 0;
    for (const TLoftSection& s : sections)
        girth = std::max(girth, 3.3f * (s.width + s.depth));
    o.uScale = std::max(1.0f, std::round(girth * tiling));
    o.skin = chain;
    return o;
}

// sections is taken by value, so ArcLengthV rewrites only this copy; the caller's vector, already
// used by Tube, is left as it was.
TShapeMesh TiledLoft(std::vector<TLoftSection> sections, TLoftOptions options, float tiling) {
    ArcLengthV(sections, tiling);
    return Loft(sections, options);
}

void Torso(TCharacterShapes& shapes) {
    struct TSlice {
        float y, width, depth, z;
    };
    // Slices run from y 0.80 to 1.43, with small z offsets. The widest, at 1.29, sits just below
    // where the shoulders narrow in towards the neck.
    const TSlice slices[] = {
        {0.80f, 0.120f, 0.085f, 0.0f},    {0.86f, 0.165f, 0.110f, 0.0f},
        {0.93f, 0.176f, 0.118f, 0.0f},    {1.02f, 0.158f, 0.110f, 0.0f},
        {1.10f, 0.158f, 0.114f, -0.004f}, {1.20f, 0.176f, 0.124f, -0.008f},
        {1.29f, 0.186f, 0.120f, -0.004f}, {1.35f, 0.172f, 0.104f, 0.0f},
        {1.40f, 0.118f, 0.080f, 0.005f},  {1.43f, 0.062f, 0.055f, 0.01f},
    };
    std::vector<TLoftSection> sections;
    for (const TSlice& s : slices)
        sections.push_back({{0, s.y, s.z}, s.width, s.depth, 2.6f, 0});
    // The chain starts at the bottom slice's height and climbs through the spine joints to the
    // head, over hips ... neck.
    TSkinChain chain{
        {{0, 0.80f, 0}, Joint(BONE_SPINE), Joint(BONE_CHEST), Joint(BONE_NECK), Joint(BONE_HEAD)},
        {BONE_HIPS, BONE_SPINE, BONE_CHEST, BONE_NECK},
        0.09f};
    TLoftOptions o = Tube(30, kSuitTiling, sections, chain);
    // The torso takes four cap rings instead of Tube's three.
    o.capRings = 4;
    shapes.suit.Append(TiledLoft(sections, o, kSuitTiling));

    // Belt: a band just outside the waist of the suit.
    std::vector<TLoftSection> belt;
    for (float y : {0.905f, 0.925f, 0.955f, 0.975f}) {
        // The outer rings at 0.905 and 0.975 are drawn in by 0.004 to round the band's edges. The
        // middle rings, at 0.181 × 0.122, stand outside the suit's 0.176 × 0.118 slice at y 0.93.
        const bool edge = y < 0.91f || y > 0.97f;
        belt.push_back(
            {{0, y, 0}, 0.181f - (edge ? 0.004f : 0), 0.122f - (edge ? 0.004f : 0), 2.6f, 0});
    }
    TLoftOptions bo = Tube(30, kTrimTiling, belt, chain);
    // The belt and collar are open bands, with no caps.
    bo.capStart = bo.capEnd = false;
    bo.stepsPerSpan = 1;
    shapes.trim.Append(TiledLoft(belt, bo, kTrimTiling));

    // Collar ring at the base of the neck.
    const std::vector<TLoftSection> collar =
        AlongAxis({0, 1.395f, 0.008f}, {0, 1, 0},
                  {{0, 0.072f}, {0.012f, 0.078f}, {0.03f, 0.074f}, {0.045f, 0.062f}});
    TLoftOptions co = Tube(28, kTrimTiling, collar, chain);
    co.capStart = co.capEnd = false;
    co.stepsPerSpan = 2;
    shapes.trim.Append(TiledLoft(collar, co, kTrimTiling));
}

void Leg(TCharacterShapes& shapes, float side) {
    // Built from the left joints. The chain begins 0.12 above the hip so the top of the trousers
    // bends with the hips bone.
    const TVec3 hip = Mirror(Joint(BONE_THIGH_L), side);
    const TVec3 down{0, -1, 0};
    TSkinChain chain{
        {hip.Plus({0, 0.12f, 0}), hip, Mirror(Joint(BONE_SHIN_L), side),
         Mirror(Joint(BONE_FOOT_L), side)},
        {BONE_HIPS, Side(BONE_THIGH_L, side), Side(BONE_SHIN_L, side), Side(BONE_FOOT_L, side)},
        0.09f};
    // The trousers start 0.06 above the hip and run 0.79 down, narrowing towards the ankle.
    const std::vector<TLoftSection> pants = AlongAxis(hip.Plus({0, 0.06f, 0}), down,
                                                      {{0, 0.080f},
                                                       {0.08f, 0.086f},
                                                       {0.2f, 0.078f},
                                                       {0.33f, 0.064f},
                                                       {0.40f, 0.058f},
                                                       {0.48f, 0.061f},
                                                       {0.60f, 0.055f},
                                                       {0.72f, 0.046f},
                                                       {0.79f, 0.043f}});
    shapes.suit.Append(TiledLoft(pants, Tube(20, kSuitTiling, pants, chain), kSuitTiling));

    // Knee pad and ankle cuff.
    const TVec3 knee = Mirror(Joint(BONE_SHIN_L), side);
    // The pad starts and ends at radius 0, closing it to a point at both ends, and its depth is
    // cut to 55%. The -0.05 in z sets it forward, since the character faces -z: the shoe's toe is
    // at z = -0.15.
    std::vector<TLoftSection> pad =
        AlongAxis(knee.Plus({0, 0.055f, -0.05f}), down,
                  {{0, 0.0f}, {0.02f, 0.034f}, {0.06f, 0.04f}, {0.10f, 0.033f}, {0.12f, 0.0f}});
    for (TLoftSection& s : pad)
        s.depth *= 0.55f;
    TLoftOptions po = Tube(16, kTrimTiling, pad, chain, {0, 0, 1});
    po.capStart = po.capEnd = false;
    shapes.trim.Append(TiledLoft(pad, po, kTrimTiling));

    const std::vector<TLoftSection> cuff =
        AlongAxis(Mirror(Joint(BONE_FOOT_L), side).Plus({0, 0.05f, -0.005f}), down,
                  {{0, 0.049f}, {0.01f, 0.052f}, {0.035f, 0.052f}, {0.045f, 0.049f}});
    TLoftOptions co = Tube(18, kTrimTiling, cuff, chain);
    co.stepsPerSpan = 2;
    shapes.trim.Append(TiledLoft(cuff, co, kTrimTiling));

    // Shoe, from heel to toe.
    struct TShoe {
        float z, y, width, height;
    };
    const TShoe shoe[] = {{0.075f, 0.05f, 0.038f, 0.042f},
                          {0.05f, 0.058f, 0.052f, 0.053f},
                          {-0.02f, 0.057f, 0.058f, 0.052f},
                          {-0.09f, 0.044f, 0.059f, 0.04f},
                          {-0.15f, 0.034f, 0.05f, 0.03f}};
    std::vector<TLoftSection> sections;
    for (const TShoe& s : shoe)
        sections.push_back({{hip.x, s.y, s.z}, s.width, s.height, 3.2f, 0});
    TSkinChain foot{{Mirror(Joint(BONE_FOOT_L), side), Mirror(Joint(BONE_TOE_L), side)},
                    {Side(BONE_FOOT_L, side), Side(BONE_TOE_L, side)},
                    0.06f};
    TLoftOptions so = Tube(20, kTrimTiling, sections, foot, {0, 1, 0});
    shapes.trim.Append(TiledLoft(sections, so, kTrimTiling));
}

void Arm(TCharacterShapes& shapes, float side) {
    const TVec3 shoulder = Mirror(Joint(BONE_UPPERARM_L), side);
    const TVec3 wrist = Mirror(Joint(BONE_HAND_L), side);
    // along is the unit direction from shoulder to wrist, and the sleeve, pad and cuff are all
    // spaced along it.
    const TVec3 along = wrist.Minus(shoulder).Normalize();
    TSkinChain chain{{Mirror(Joint(BONE_CLAVICLE_L), side), shoulder,
                      Mirror(Joint(BONE_FOREARM_L), side), wrist},
                     {Side(BONE_CLAVICLE_L, side), Side(BONE_UPPERARM_L, side),
                      Side(BONE_FOREARM_L, side), Side(BONE_HAND_L, side)},
                     0.08f};
    // The sleeve begins 0.05 behind the shoulder joint so it covers the joint when the arm lifts.
    const std::vector<TLoftSection> sleeve = AlongAxis(shoulder.Minus(along.Scale(0.05f)), along,
                                                       {{0, 0.058f},
                                                        {0.06f, 0.060f},
                                                        {0.17f, 0.052f},
                                                        {0.32f, 0.045f},
                                                        {0.42f, 0.046f},
                                                        {0.52f, 0.037f},
                                                        {0.55f, 0.035f}});
    shapes.suit.Append(TiledLoft(sleeve, Tube(20, kSuitTiling, sleeve, chain), kSuitTiling));

    // Shoulder pad over the joint, and the cuff at the wrist.
    std::vector<TLoftSection> pad =
        AlongAxis(shoulder.Minus(along.Scale(0.03f)).Plus({0, 0.012f, 0}), along,
                  {{0, 0.05f}, {0.02f, 0.066f}, {0.06f, 0.07f}, {0.1f, 0.064f}, {0.115f, 0.058f}});
    // This chain has no positions and only the upper-arm bone, and the pad's far end is left open.
    TLoftOptions po = Tube(18, kTrimTiling, pad, TSkinChain{{}, {Side(BONE_UPPERARM_L, side)}});
    po.capEnd = false;
    shapes.trim.Append(TiledLoft(pad, po, kTrimTiling));

    const std::vector<TLoftSection> cuff =
        AlongAxis(wrist.Minus(along.Scale(0.035f)), along,
                  {{0, 0.041f}, {0.01f, 0.044f}, {0.035f, 0.043f}, {0.045f, 0.039f}});
    TLoftOptions co = Tube(18, kTrimTiling, cuff, chain);
    co.stepsPerSpan = 2;
    shapes.trim.Append(TiledLoft(cuff, co, kTrimTiling));
}

void Hand(TCharacterShapes& shapes, float side) {
    const TVec3 wrist = Mirror(Joint(BONE_HAND_L), side);
    const TVec3 knuckles = Mirror(Joint(BONE_FINGERS_L), side);
    const TVec3 along = knuckles.Minus(wrist).Normalize();
    // The back of the hand faces out and up, so the palm faces the thigh
    // when the arm hangs.
    const TVec3 back = TVec3{-along.y, along.x, 0}.Scale(side);
    TSkinChain chain{
        {wrist.Minus(along.Scale(0.03f)), wrist, knuckles},
        {Side(BONE_FOREARM_L, side), Side(BONE_HAND_L, side), Side(BONE_FINGERS_L, side)},
        0.035f};
    struct TPalm {
        float at, width, depth;
    };
    const TPalm palm[] = {{-0.02f, 0.026f, 0.025f}, {0.0f, 0.03f, 0.024f},
                          {0.045f, 0.044f, 0.022f}, {0.085f, 0.046f, 0.021f},
                          {0.125f, 0.042f, 0.018f}, {0.155f, 0.034f, 0.014f}};
    std::vector<TLoftSection> sections;
    for (const TPalm& p : palm)
        sections.push_back({wrist.Plus(along.Scale(p.at)), p.width, p.depth, 2.4f, 0});
    // The skin texture is placed, not tiled: uScale 1 wraps it once around, uvOffset shifts it to
    // the hand's region, and v runs at 2 per metre.
    TLoftOptions o = Tube(20, 1, sections, chain, back);
    o.uScale = 1;
    o.uvOffset = {0, 0.55f};
    shapes.skin.Append(TiledLoft(sections, o, 2));

    // Thumb: from the front of the palm, forward and down along the hand.
    const TVec3 base = wrist.Plus(along.Scale(0.035f)).Plus({0, 0, -0.026f});
    const TVec3 thumbDir = along.Scale(0.65f).Plus({0, 0, -0.55f}).Normalize();
    const std::vector<TLoftSection> thumb = AlongAxis(
        base, thumbDir, {{0, 0.017f}, {0.025f, 0.0165f}, {0.05f, 0.0145f}, {0.065f, 0.012f}});
    TLoftOptions to = Tube(12, 1, thumb,
                           TSkinChain{{base, Mirror(Joint(BONE_THUMB_L), side)},
                                      {Side(BONE_HAND_L, side), Side(BONE_THUMB_L, side)},
                                      0.03f},
                           back);
    to.uScale = 1;
    to.uvOffset = {0, 0.8f};
    shapes.skin.Append(TiledLoft(thumb, to, 2));
}

void NeckAndHead(TCharacterShapes& shapes) {
    const std::vector<TLoftSection> neck =
        AlongAxis({0, 1.36f, 0.01f}, {0, 1, 0}, {{0, 0.047f}, {0.08f, 0.044f}, {0.17f, 0.05f}});
    TSkinChain chain{{{0, 1.30f, 0}, Joint(BONE_NECK), Joint(BONE_HEAD)},
                     {BONE_CHEST, BONE_NECK, BONE_HEAD},
                     0.06f};
    // The neck uses the same skin placement as the hand, at uvOffset 0.55.
    TLoftOptions o = Tube(20, 1, neck, chain);
    o.uScale = 1;
    o.uvOffset = {0, 0.55f};
    shapes.skin.Append(TiledLoft(neck, o, 2));
    shapes.skin.Append(HeadMesh(0, 0.5f));

    // Antenna: a thin stalk rising from the crown with a ball on top.
    const TVec3 a1 = Joint(BONE_ANTENNA1), a2 = Joint(BONE_ANTENNA2);
    const TVec3 tip = a2.Plus({0, 0.07f, 0.03f});
    // The first section sits at a fixed crown height of 1.70. The others follow the antenna joints
    // to a tip 0.07 above and 0.03 behind the second joint.
    const std::vector<TLoftSection> stalk = {{{0, 1.70f, 0.005f}, 0.014f, 0.014f, 2, 0},
                                             {a1, 0.011f, 0.011f, 2, 0},
                                             {a2, 0.009f, 0.009f, 2, 0},
                                             {tip, 0.008f, 0.008f, 2, 0}};
    TSkinChain stalkChain{{a1, a2, tip}, {BONE_HEAD, BONE_ANTENNA1, BONE_ANTENNA2}, 0.04f};
    shapes.trim.Append(TiledLoft(stalk, Tube(12, kTrimTiling, stalk, stalkChain), kTrimTiling));
    const std::vector<TLoftSection> ball =
        SphereSections(tip.Plus({0, 0.03f, 0}), 0.03f, {0, 1, 0}, 12);
    // The ball is open-ended, tied only to the last antenna bone, and centred 0.03 above the tip.
    TLoftOptions bo = Tube(16, kTrimTiling, ball, TSkinChain{{}, {BONE_ANTENNA2}});
    bo.capStart = bo.capEnd = false;
    bo.stepsPerSpan = 1;
    shapes.trim.Append(TiledLoft(ball, bo, kTrimTiling));
}

// The chest badge: a planet in a tilted orbit, moulded in the trim's vinyl.
void Emblem(TCharacterShapes& shapes) {
    // The badge stands 0.131 in front of the chest, just outside the torso's depth of 0.120 to
    // 0.124 at this height.
    const TVec3 centre{0, 1.245f, -0.131f};
    TSkinChain chest{{}, {BONE_CHEST}};
    std::vector<TLoftSection> planet = SphereSections(centre, 0.017f, {0, 0, -1}, 10);
    TLoftOptions po = Tube(16, kTrimTiling, planet, chest);
    po.capStart = po.capEnd = false;
    po.stepsPerSpan = 1;
    po.reference = {0, 1, 0};
    shapes.trim.Append(TiledLoft(planet, po, kTrimTiling));
    const float tilt = 0.35f;
    // a and b are perpendicular directions turned by 0.35 radians in the x-y plane, 0.052 and
    // 0.022 long. They span the orbit's loop of 40 thin sections around the planet.
    const TVec3 a = TVec3{std::cos(tilt), std::sin(tilt), 0}.Scale(0.052f);
    const TVec3 b = TVec3{-std::sin(tilt), std::cos(tilt), 0}.Scale(0.022f);
    const std::vector<TLoftSection> orbit = LoopSections(centre, a, b, 0.0055f, 40);
    TLoftOptions oo = Tube(10, kTrimTiling, orbit, chest);
    oo.capStart = oo.capEnd = false;
    oo.stepsPerSpan = 1;
    shapes.trim.Append(TiledLoft(orbit, oo, kTrimTiling));
}

} // namespace

// The calls append in a fixed order, which sets the order of pieces inside each shape. Each limb
// part runs for side 1 and then side -1. The eyelids replace their shape rather than append to it.
TCharacterShapes BuildCharacterShapes() {
    TCharacterShapes shapes;
    NeckAndHead(shapes);
    Torso(shapes);
    Emblem(shapes);
    for (float side : {1.0f, -1.0f}) {
        Leg(shapes, side);
        Arm(shapes, side);
        Hand(shapes, side);
    }
    shapes.eyelids = EyeLidMesh();
    return shapes;
}

} // namespace datagen
