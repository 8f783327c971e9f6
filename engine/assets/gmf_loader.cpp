#include "assets/gmf_loader.h"

#include "animation/animation.h"
#include "animation/animation_api.h"
#include "animation/bone.h"
#include "assets/gmf_arrays.h"
#include "assets/gmf_format.h"
#include "assets/gmf_material.h"
#include "assets/gmf_node.h"
#include "geometry/mesh_api.h"
#include "platform/filesystem.h"
#include "physics/shape.h"
#include "platform/memory_stream.h"
#include "platform/notify.h"
#include "platform/stream.h"
#include "runtime/abstract_path.h"
#include "runtime/log.h"

#include <algorithm>
#include <climits>

namespace vantor {

namespace {

int animationOnly = 0;

int CountBones(const TGMFNode& node) {
    int n = node.id == GMF_BLOCK_BONE;
    for (const Ref<TGMFNode>& child : node.subnodes)
        n += CountBones(*child);
    return n;
}

// One load: the per-load state the blocks share.
class TGmfLoad {
  public:
    TGmfLoad(std::string folder, int boneblocks)
        : folder_(std::move(folder)), boneblocks_(boneblocks) {}

    // Processes a block with c as the current object; returns the block's
    // object (entity or surface), null for none or when the load failed.
    Ref<TObject> Process(const TGMFNode& node, Ref<TObject> c);
    // The model built from the root's object, or null (entities freed).
    Ref<TMesh> Finish(Ref<TObject> result);
    // Frees every entity made so far.
    void FreeAll();
    bool failed = false;

  private:
    void Fail(bool truncated) {
        // One notification per load.
        if (truncated && !failed) Notify("Unexpected end of stream.");
        failed = true;
    }
    TEntity* Entity(const TGMFNode& node, TGmfData& data, TEntity* parent);
    void Keys(TGmfData& data, TEntity* e);
    void Properties(TGmfData& data, TObject* c);
    Ref<TSurface> Surface(TObject* c);
    bool CompleteSurface(const TGMFNode& node, TSurface& s);
    // Block 11: the surface's tree as a ".phy" file stores it.
    void StoredShape(TGmfData& data, TSurface& s);
    // Sets the counts of the hierarchy; false for a bone index beyond the skeleton.
    bool Walk(TEntity& e, int bonecount);

    std::string folder_;
    int boneblocks_;
    int highestbone_ = 0;
    int highestframes_ = 0;
    // Entities made without a parent entity: freeing them frees everything.
    std::vector<TEntity*> roots_;
};

Ref<TObject> TGmfLoad::Process(const TGMFNode& node, Ref<TObject> c) {
    if (failed) return nullptr;
    TGmfData data(node);
    switch (node.id) {
    case GMF_BLOCK_FILE: {
        const int version = data.Int();
        if (data.Failed()) return Fail(true), nullptr;
        if (version != kGmfVersion) {
            Notify("File version not supported,");
            failed = true;
            return nullptr;
        }
        break;
    }
    case GMF_BLOCK_NODE:
    case GMF_BLOCK_MESH:
    case GMF_BLOCK_BONE:
        c = Entity(node, data, dynamic_cast<TEntity*>(c.get()));
        break;
    case GMF_BLOCK_ANIMATIONKEYS:
        Keys(data, dynamic_cast<TEntity*>(c.get()));
        break;
    case GMF_BLOCK_AABB:
        if (auto* e = dynamic_cast<TEntity*>(c.get())) {
            TAABB box;
            for (int i = 0; i < kGmfAABBFloats; ++i)
                box.Pointer()[i] = data.Float();
            e->localaabb = box;
        }
        break;
    case GMF_BLOCK_SURFACE:
        if (animationOnly) return nullptr;
        c = Surface(c.get()).get();
        break;
    case GMF_BLOCK_VERTEXARRAY:
    case GMF_BLOCK_INDICEARRAY:
        if (auto* s = dynamic_cast<TSurface*>(c.get())) {
            const bool ok = node.id == GMF_BLOCK_VERTEXARRAY ? ReadGmfVertexArray(data, *s)
                                                             : ReadGmfIndexArray(data, *s);
            if (!ok) Fail(data.Failed());
        }
        break;
    case GMF_BLOCK_PROPERTIES:
        Properties(data, c.get());
        break;
    case GMF_BLOCK_COLLISION:
        if (auto* s = dynamic_cast<TSurface*>(c.get())) StoredShape(data, *s);
        break;
    default:
        break;
    }
    if (data.Failed()) Fail(true);
    if (failed) return nullptr;

    for (const Ref<TGMFNode>& child : node.subnodes) {
        Ref<TObject> r = Process(*child, c);
        if (failed) return nullptr;
        if (!c) c = r;
    }

    if (node.id == GMF_BLOCK_SURFACE) {
        if (!CompleteSurface(node, static_cast<TSurface&>(*c))) return Fail(false), nullptr;
    } else if (node.id == GMF_BLOCK_MESH) {
        auto& mesh = static_cast<TMesh&>(*c);
        mesh.RefreshBounds();
        if (boneblocks_ > 0 && mesh.CountSurfaces() > 0) mesh.EnableQueries();
    } else if (node.id == GMF_BLOCK_NODE) {
        static_cast<TEntity&>(*c).UpdateAABB();
    }
    return c;
}

TEntity* TGmfLoad::Entity(const TGMFNode& node, TGmfData& data, TEntity* parent) {
    TEntity* e = node.id == GMF_BLOCK_BONE ? static_cast<TEntity*>(CreateBone(parent))
                                           : static_cast<TEntity*>(CreateMesh(parent));
    if (!parent) roots_.push_back(e);
    const TMat4 m = data.Matrix();
    if (node.id == GMF_BLOCK_BONE) {
        const int index = data.Int();
        // The renderer's bone table has kGmfMaxBones slots.
        if (index < 0 || index >= kGmfMaxBones) Fail(false);
        e->animMatrixIndex = index;
        highestbone_ = std::max(highestbone_, index);
    }
    e->position = m.Translation();
    e->quaternion = m.Rotation();
    e->rotation = e->quaternion.ToEuler();
    e->scale = m.Scale();
    e->SetPosition(e->position, 0);
    e->originalmatinverse = e->mat.Inverse();
    return e;
}

void TGmfLoad::Keys(TGmfData& data, TEntity* e) {
    const int n = data.Int();
    if (n < 0 || n > data.Remaining() / kGmfMatrixBytes) return Fail(true);
    highestframes_ = std::max(highestframes_, n);
    if (!e || n == 0) return;
    auto sequence = MakeRef<TSequence>();
    sequence->animkeys.reserve(7 * static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const TMat4 m = data.Matrix();
        const TQuat q = m.Rotation();
        sequence->animkeys.insert(sequence->animkeys.end(), {m.tx, m.ty, m.tz, q.x, q.y, q.z, q.w});
    }
    AnimationOf(*e).SetSequence(0, sequence);
    e->animMesh = FindAnimMesh(e);
}

void TGmfLoad::Properties(TGmfData& data, TObject* c) {
    const int count = data.Int();
    // Every string takes at least its end byte.
    if (count < 0 || count > data.Remaining() / 2) return Fail(true);
    auto* e = dynamic_cast<TEntity*>(c);
    auto* s = dynamic_cast<TSurface*>(c);
    for (int i = 0; i < count && !data.Failed(); ++i) {
        const std::string key = LowerAscii(data.String());
        const std::string value = data.String();
        if (e) e->SetKey(key, value);
        if (!s || key != "material") continue;
        const std::string file = GmfMaterialFile(value);
        if (file.empty()) continue;
        s->Paint(FindGmfMaterial(folder_, file).get());
        s->preferredMaterialName = value;
    }
}

Ref<TSurface> TGmfLoad::Surface(TObject* c) {
    if (auto* mesh = dynamic_cast<TMesh*>(c)) return Ref<TSurface>(mesh->AddSurface(nullptr));
    return CreateSurface(nullptr);
}

void TGmfLoad::StoredShape(TGmfData& data, TSurface& s) {
    // Damaged or not a tree: the surface builds its tree from its triangles
    // when first needed, as without the block.
    std::string bytes(static_cast<size_t>(data.Remaining()), '\0');
    if (!data.Bytes(bytes.data(), data.Remaining())) return;
    TMemoryStream stream(std::move(bytes));
    Ref<TShape> shape = TShape::Load(stream);
    if (!shape || !shape->newtonCollision->IsTree()) return;
    s.newtonCollision = shape->newtonCollision;
    s.updateCollisionNeeded = 0;
}

bool TGmfLoad::CompleteSurface(const TGMFNode& node, TSurface& s) {
    if (!s.Check()) return false;
    const bool storedShape =
        std::any_of(node.subnodes.begin(), node.subnodes.end(),
                    [](const Ref<TGMFNode>& n) { return n->id == GMF_BLOCK_COLLISION; });
    if (storedShape) {
        // The stored tree, or one built from the triangles on first use.
        s.UpdateAABB();
        s.Lock();
    } else {
        s.Update(0);
    }
    return true;
}

bool TGmfLoad::Walk(TEntity& e, int bonecount) {
    e.bonecount = bonecount;
    if (auto* mesh = dynamic_cast<TMesh*>(&e))
        for (const Ref<TSurface>& s : mesh->surfaces) {
            s->bonecount = bonecount;
            if (const Ref<TVertexArray>& bones = s->boneindicearray)
                if (std::any_of(bones->data.begin(), bones->data.end(),
                                [&](std::uint8_t b) { return b >= bonecount; }))
                    return false;
        }
    std::vector<int>& lengths = AnimationOf(e).sequencelength;
    if (lengths.empty()) lengths.resize(1);
    lengths[0] = highestframes_;
    bool ok = true;
    e.kids.ForEach([&](TEntity* k) { ok = ok && Walk(*k, bonecount); });
    return ok;
}

void TGmfLoad::FreeAll() {
    for (TEntity* e : roots_)
        if (e->valid) e->Free();
    roots_.clear();
}

Ref<TMesh> TGmfLoad::Finish(Ref<TObject> result) {
    if (failed || !result) {
        FreeAll();
        return nullptr;
    }
    Ref<TMesh> mesh(dynamic_cast<TMesh*>(result.get()));
    if (!mesh) {
        // A bare surface or skeleton gets a mesh to live in.
        mesh = Ref<TMesh>(CreateMesh());
        mesh->SetKey("name", "Root");
        if (auto* e = dynamic_cast<TEntity*>(result.get())) {
            e->SetParent(mesh.get(), 0);
        } else {
            mesh->surfaces.push_back(Ref<TSurface>(static_cast<TSurface*>(result.get())));
            mesh->RefreshBounds();
        }
    }
    // Entities left outside the model (top-level blocks after a bare surface).
    std::erase_if(roots_, [&](TEntity* e) { return e == mesh.get() || e->GetParent(); });
    FreeAll();

    if (boneblocks_ > 0) mesh->EnableQueries();
    if (!Walk(*mesh, highestbone_ + 1)) {
        mesh->Free();
        return nullptr;
    }
    mesh->bonecount = highestbone_ + 1;
    mesh->UpdateMatrix(1);
    return mesh;
}

} // namespace

void SetGMFAnimationOnly(int on) {
    animationOnly = on;
}

int GMFAnimationOnly() {
    return animationOnly;
}

Ref<TMesh> TGMFMeshLoader::Load(const std::string& path) {
    Ref<TStream> file = ReadStream(path);
    if (!file) return nullptr;
    // The whole file in memory: blocks are visited out of order, and seeking
    // back in a packed stream means decompressing it again.
    TByteBuffer bytes;
    const bool read = file->ReadRest(&bytes, INT_MAX);
    file->Close();
    if (!read) return nullptr;

    TMemoryStream stream(bytes.data(), static_cast<int64_t>(bytes.size()));
    Ref<TGMFNode> root = TGMFNode::Read(&stream, nullptr, "", 0);
    if (!root) return nullptr;
    const int boneblocks = CountBones(*root);
    if (boneblocks > kGmfMaxBones) {
        AppLog("Mesh exceeds maximum number of bones (" + std::to_string(kGmfMaxBones) +
                   " allow, mesh has " + std::to_string(boneblocks) + ").",
               LOG_WARNING);
        return nullptr;
    }
    const std::string resolved = AbstractPath(path);
    TGmfLoad load(ExtractDir(resolved.empty() ? path : resolved), boneblocks);
    try {
        return load.Finish(load.Process(*root, nullptr));
    } catch (...) {
        // An error raised by what the model uses (a damaged texture of one of
        // its materials) still ends the load; the half-built model goes.
        load.FreeAll();
        throw;
    }
}

} // namespace vantor
