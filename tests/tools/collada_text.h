/*
 * Writes a skinned model as COLLADA 1.4.1 text from a TDaeModel. The text holds the positions and
 * triangles, a skin controller with joint names, inverse bind matrices and per-vertex weights, one
 * animation per keyed joint, and a scene of nested joint nodes beside a node that instances the
 * skin. DaeSource writes every array with its accessor, DaeMatrix writes each 4×4 matrix, and
 * DaeNode nests joints recursively under their parents. BentBar gives a ready two-joint model to
 * feed ColladaText.
 */
#pragma once
// COLLADA text of a skinned model, written by the tests themselves: joints
// with translations at bind and keys of a translation and a turn about Z,
// one triangle mesh and its skin weights.

#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace vantor::test {

// One animation key. Its matrix is the local transform at time, with the rotation applied before
// the translation.
struct TDaeKey {
    float time = 0;
    float x = 0, y = 0, z = 0; // local translation
    float degrees = 0;         // turn about Z
};

// parent indexes joints, and -1 marks a root, which becomes a top-level scene node. Parent chains
// must end at -1, because the inverse bind walk follows them until a negative index.
struct TDaeJoint {
    std::string name;
    int parent = -1;
    float x = 0, y = 0, z = 0; // local translation at bind
    std::vector<TDaeKey> keys;
};

// positions holds three floats per vertex, and triangles three vertex indices per triangle.
// weights holds one list per vertex, and the joint in each pair indexes joints.
struct TDaeModel {
    std::vector<TDaeJoint> joints;
    std::vector<float> positions; // x, y, z per vertex
    std::vector<int> triangles;
    // Per vertex: (joint, weight) pairs.
    std::vector<std::vector<std::pair<int, float>>> weights;
};

// Row-major, as COLLADA writes matrices.
inline std::string DaeMatrix(float x, float y, float z, float degrees) {
    // Degrees become radians for a Z rotation. Rows are [c -s 0 x], [s c 0 y], [0 0 1 z], [0 0 0
    // 1], so at 90 degrees the X axis maps to Y.
    const float a = degrees * 3.14159265f / 180.0f, c = std::cos(a), s = std::sin(a);
    std::ostringstream o;
    o << c << ' ' << -s << " 0 " << x << ' ' << s << ' ' << c << " 0 " << y << " 0 0 1 " << z
      << " 0 0 0 1";
    return o.str();
}

inline std::string DaeSource(const std::string& id, const std::string& kind,
                             const std::string& values, size_t count, int stride,
                             const std::string& param, const std::string& type) {
    std::ostringstream o;
    // The array count is count × stride, while the accessor counts elements: three positions give
    // an array of 9 and an accessor count of 3.
    o << "<source id=\"" << id << "\"><" << kind << " id=\"" << id << "-array\" count=\""
      << count * stride << "\">" << values << "</" << kind
      << "><technique_common><accessor source=\"#" << id << "-array\" count=\"" << count
      << "\" stride=\"" << stride << "\">";
    // Positions name one parameter per axis; everything else has one.
    for (const char* axis : {"X", "Y", "Z"}) {
        // The param "X" expands to three params X, Y, Z; any other name writes one param and
        // stops.
        o << "<param name=\"" << (param == "X" ? axis : param) << "\" type=\"" << type << "\"/>";
        if (param != "X") break;
    }
    o << "</accessor></technique_common></source>\n";
    return o.str();
}

inline std::string DaeNode(const TDaeModel& m, int j) {
    const TDaeJoint& joint = m.joints[j];
    // The sid "transform" on the matrix is what each animation channel targets as name/transform.
    // The bind pose is translation only.
    std::string text = "<node id=\"" + joint.name + "\" name=\"" + joint.name + "\" sid=\"" +
                       joint.name + "\" type=\"JOINT\"><matrix sid=\"transform\">" +
                       DaeMatrix(joint.x, joint.y, joint.z, 0) + "</matrix>\n";
    // Children are found by scanning every joint for this parent, so they appear in array order.
    for (int k = 0; k < int(m.joints.size()); ++k)
        if (m.joints[k].parent == j) text += DaeNode(m, k);
    return text + "</node>\n";
}

inline std::string ColladaText(const TDaeModel& m) {
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
         "<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">\n"
         "<asset><unit name=\"meter\" meter=\"1\"/><up_axis>Y_UP</up_axis></asset>\n"
         "<library_geometries><geometry id=\"bar-mesh\" name=\"bar\"><mesh>\n";
    std::ostringstream values;
    for (float p : m.positions)
        values << p << ' ';
    const size_t vertices = m.positions.size() / 3;
    o << DaeSource("bar-pos", "float_array", values.str(), vertices, 3, "X", "float")
      << "<vertices id=\"bar-verts\"><input semantic=\"POSITION\" "
         "source=\"#bar-pos\"/></vertices>\n"
      << "<triangles count=\"" << m.triangles.size() / 3
      << "\"><input semantic=\"VERTEX\" source=\"#bar-verts\" offset=\"0\"/><p>";
    for (int i : m.triangles)
        o << i << ' ';
    o << "</p></triangles>\n</mesh></geometry></library_geometries>\n";

    std::ostringstream names, binds, weights, vcount, v;
    for (size_t j = 0; j < m.joints.size(); ++j) {
        float x = 0, y = 0, z = 0;
        // Bind transforms are translations only, so a joint's bind position is the sum of the
        // local translations up its chain, and its inverse is the negated sum. In BentBar, Upper
        // sums to (0,1,0), so its inverse bind translates by (0,-1,0).
        for (int k = int(j); k >= 0; k = m.joints[k].parent)
            x += m.joints[k].x, y += m.joints[k].y, z += m.joints[k].z;
        names << m.joints[j].name << ' ';
        binds << DaeMatrix(-x, -y, -z, 0) << ' ';
    }
    // w numbers the weights across all vertices. Each v entry pairs a joint index with that
    // weight's index, matching offsets 0 and 1 in vertex_weights.
    int w = 0;
    for (const auto& list : m.weights) {
        vcount << list.size() << ' ';
        for (const auto& [joint, weight] : list) {
            weights << weight << ' ';
            v << joint << ' ' << w++ << ' ';
        }
    }
    o << "<library_controllers><controller id=\"bar-skin\"><skin source=\"#bar-mesh\">\n"
         "<bind_shape_matrix>1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1</bind_shape_matrix>\n"
      << DaeSource("bar-joints", "Name_array", names.str(), m.joints.size(), 1, "JOINT", "name")
      << DaeSource("bar-binds", "float_array", binds.str(), m.joints.size(), 16, "TRANSFORM",
                   "float4x4")
      << DaeSource("bar-weights", "float_array", weights.str(), size_t(w), 1, "WEIGHT", "float")
      << "<joints><input semantic=\"JOINT\" source=\"#bar-joints\"/>"
         "<input semantic=\"INV_BIND_MATRIX\" source=\"#bar-binds\"/></joints>\n"
      << "<vertex_weights count=\"" << m.weights.size()
      << "\"><input semantic=\"JOINT\" source=\"#bar-joints\" offset=\"0\"/>"
         "<input semantic=\"WEIGHT\" source=\"#bar-weights\" offset=\"1\"/><vcount>"
      << vcount.str() << "</vcount><v>" << v.str() << "</v></vertex_weights>\n"
      << "</skin></controller></library_controllers>\n<library_animations>\n";
    for (const TDaeJoint& joint : m.joints) {
        // Joints without keys get no animation element.
        if (joint.keys.empty()) continue;
        std::ostringstream times, matrices, interpolation;
        for (const TDaeKey& k : joint.keys) {
            times << k.time << ' ';
            matrices << DaeMatrix(k.x, k.y, k.z, k.degrees) << ' ';
            interpolation << "LINEAR ";
        }
        const std::string id = joint.name + "-anim";
        const size_t n = joint.keys.size();
        o << "<animation id=\"" << id << "\">\n"
          << DaeSource(id + "-time", "float_array", times.str(), n, 1, "TIME", "float")
          << DaeSource(id + "-out", "float_array", matrices.str(), n, 16, "TRANSFORM", "float4x4")
          << DaeSource(id + "-interp", "Name_array", interpolation.str(), n, 1, "INTERPOLATION",
                       "name")
          << "<sampler id=\"" << id << "-sampler\"><input semantic=\"INPUT\" source=\"#" << id
          << "-time\"/><input semantic=\"OUTPUT\" source=\"#" << id
          << "-out\"/><input semantic=\"INTERPOLATION\" source=\"#" << id << "-interp\"/></sampler>"
          << "<channel source=\"#" << id << "-sampler\" target=\"" << joint.name
          << "/transform\"/>\n</animation>\n";
    }
    o << "</library_animations>\n<library_visual_scenes><visual_scene id=\"Scene\" "
         "name=\"Scene\">\n";
    // Only roots are written here; DaeNode nests every other joint beneath its parent.
    for (int j = 0; j < int(m.joints.size()); ++j)
        if (m.joints[j].parent < 0) o << DaeNode(m, j);
    // The skeleton names the first joint, so the model needs at least one joint.
    o << "<node id=\"Bar\" name=\"Bar\" type=\"NODE\"><instance_controller url=\"#bar-skin\">"
         "<skeleton>#"
      << m.joints[0].name
      << "</skeleton></instance_controller></node>\n"
         "</visual_scene></library_visual_scenes>\n"
         "<scene><instance_visual_scene url=\"#Scene\"/></scene>\n</COLLADA>\n";
    return o.str();
}

// A bar of 0.2 × 2 × 0.2 standing on the origin in three rings of four
// vertices, on two bones: "Lower" at the origin carries the bottom ring,
// "Upper" one unit up the top ring, the middle ring half each. Over one
// second Lower moves one unit along X and Upper turns 90 degrees about Z.
inline TDaeModel BentBar() {
    TDaeModel m;
    // Lower keys a translation from (0,0,0) to (1,0,0) over times 0 and 1. Upper keeps its bind
    // translation (0,1,0) and turns from 0 to 90 degrees.
    m.joints = {{"Lower", -1, 0, 0, 0, {{0, 0, 0, 0, 0}, {1, 1, 0, 0, 0}}},
                {"Upper", 0, 0, 1, 0, {{0, 0, 1, 0, 0}, {1, 0, 1, 0, 90}}}};
    for (int ring = 0; ring < 3; ++ring) {
        // Each ring is a square of corners at x,z = ±0.1, at height y = ring, so the bar spans y 0
        // to 2.
        for (auto [x, z] : {std::pair{0.1f, 0.1f}, {0.1f, -0.1f}, {-0.1f, -0.1f}, {-0.1f, 0.1f}}) {
            m.positions.insert(m.positions.end(), {x, float(ring), z});
            if (ring == 1)
                m.weights.push_back({{0, 0.5f}, {1, 0.5f}});
            else
                m.weights.push_back({{ring / 2, 1.0f}});
        }
    }
    // The four sides between each pair of rings, facing outwards.
    for (int ring = 0; ring < 2; ++ring)
        for (int side = 0; side < 4; ++side) {
            // a and b are neighbouring corners in one ring, and a+4, b+4 the same corners a ring
            // up. Two triangles per side give 2 × 4 × 2 = 16 triangles.
            const int a = ring * 4 + side, b = ring * 4 + (side + 1) % 4;
            m.triangles.insert(m.triangles.end(), {a, b, b + 4, a, b + 4, a + 4});
        }
    return m;
}

} // namespace vantor::test
