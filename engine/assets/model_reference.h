#pragma once
// TModelRef: a model file loaded once and shared by all its instances: the
// meshes of its levels of detail (hidden in the loading world), their
// switching distances, the physics shape, the default keys and the class
// script. Cached by resolved path; the last instance freed frees it.

#include "core/object.h"
#include "scene/list.h"

#include <array>
#include <map>
#include <string>

namespace vantor {

class TEntity;
class TModel;
class TShape;
struct TMat4;

// Levels of detail a model loads (lod0 to lod7): one per distance of the table.
inline constexpr int kModelLODs = 8;

// Script hook bits of TModelRef::scriptflags: cleared when the class has no
// such function, so that later calls skip the lookup.
enum TModelScriptFlag {
    SCRIPT_SETKEY = 0x1,
    SCRIPT_GETKEY = 0x2,
    SCRIPT_UPDATEMATRIX = 0x10,
    SCRIPT_COLLISION = 0x20,
    SCRIPT_SETTARGET = 0x40,
    SCRIPT_RECEIVEMESSAGE = 0x80,
    SCRIPT_RESET = 0x100,
    SCRIPT_LOCKKEYS = 0x200,
    SCRIPT_UNLOCKKEYS = 0x400,
    SCRIPT_DRAW = 0x800,
    SCRIPT_DRAWEACH = 0x1000,
    SCRIPT_ALL = 0x7FFF,
};

class TModelRef : public TObject {
  public:
    TModelRef();
    ~TModelRef() override;

    std::string path;
    std::array<Ref<TEntity>, kModelLODs> LODEntity;
    std::array<float, kModelLODs> LODDistance{20, 40, 80, 160, 320, 1000, 10000, 100000};
    int LOD_count = 0;
    Ref<TShape> shape;
    int instancecount = 0;
    std::map<std::string, std::string> keys{{"class", "Model"}};
    std::string scriptsource;
    int scriptflags = SCRIPT_ALL;
    TList<TEntity> instances;
    std::string prefix;
    int everreset = 0;

    // The cached reference for a resolved path, or null.
    static TModelRef* Find(const std::string& path);
    // 1 when the file can be opened for reading.
    static int FileExists(const std::string& path);
    // Points entity and all its descendants at the model.
    static void SetEntityModel(TEntity* entity, TEntity* model);

    // Runs the class script again (or for the first time).
    void ResetLua();
    void FreeClass();
    // Frees the level meshes and the class and leaves the cache.
    void Free();
    // Makes model an instance of this reference.
    void InstanceTo(TModel* model, const TMat4* matrix);
    TModel* Instance(TEntity* parent, const TMat4* matrix);
    // Stores a level mesh; false when every level is taken.
    bool AddLODEntity(TEntity* entity);
    // A triangle-tree shape of the least detailed level.
    void BuildShape();

    // The script file beside the model: ".lua", else ".luac", else "".
    std::string ScriptFile() const;
};

} // namespace vantor
