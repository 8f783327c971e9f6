#pragma once
// TModel: one placed instance of a loaded model (see model_reference.h), a
// body with the reference's shape. It shows one copy of one level of detail, chosen by the viewer's
// distance, and hands its keys, collisions and end to its class script's object.

#include "assets/model_hooks.h"
#include "assets/model_reference.h"
#include "physics/body.h"

#include <array>
#include <span>
#include <string>

namespace vantor {

class TModel : public TBody {
  public:
    TModel();
    ~TModel() override;

    int GetClass() const override { return CLASS_MODEL; }
    // A new instance of the same reference with this body's settings.
    TEntity* Copy(int recursive) override;
    void Free() override;

    std::string GetKey(const std::string& key, const std::string& defaultValue = "") const override;
    void SetKey(const std::string& key, const std::string& value) override;

    // Settings that reach every level copy too when recursive.
    void SetOrder(int value, int recursive = 0) override;
    void SetColor(const TVec4& c, int recursive = 0) override;
    void SetCollisionType(int type, int recursive = 0) override;
    void SetViewDistance(int range, int recursive = 0) override;
    void SetShadowRange(float range, int recursive = 0) override;
    void SetShadowMode(int mode, int recursive = 0) override;
    void SetOcclusionMode(int mode, int recursive = 0) override;

    // The class script's "Reset" after the body's.
    void Fix() override;
    // The class script's "UpdateMatrix" after the entity's.
    void DoUpdateMatrixStuff() override;
    void SetTarget(TEntity* t, int index) override;
    void SendMessage(const std::string& message, void* extra = nullptr, int delay = 0) override;

    // Shows the level the viewer's distance and the detail bias choose.
    void UpdateLOD(const TEntity* viewer);
    // Writes the shared reference's table; index 0 to 7.
    void SetLODDistance(float distance, int index);

    int UseCollisionScript() const override;
    void RunCollisionScript(TEntity* entity, const TVec3& position, const TVec3& normal,
                            const TVec3& force, float speed);
    // Bracket a batch of key changes (a scene's keys), so that the class
    // script can act once on all of them.
    void LockKeys();
    void UnlockKeys();
    // Calls the script object's function name with no arguments; 1 when called.
    int InvokeScript(const std::string& name);

    TLink<TEntity> modellink;    // in world->models
    TLink<TEntity> instancelink; // in reference->instances
    Ref<TModelRef> reference;
    TEntity* currentLODEntity = nullptr;
    // Held: the world may free a level copy before its model, and the model
    // must still be able to ask whether it is valid.
    std::array<Ref<TEntity>, kModelLODs> LODEntity{};
    int updateflag = 0;
    TLink<TEntity> modelupdatelink,
        modelupdatephysicslink; // world->updatemodels, updatephysicsmodels
    int renderscriptticks = 0;
    int updatelodticks = -12312;

  private:
    // Calls the object's hook while its bit is set, clearing the bit when
    // the class has no such function.
    int CallHook(int bit, const char* function, std::span<const TScriptArg> args,
                 TScriptResult* result = nullptr) const;
    // Calls f(copy) for every level copy when recursive.
    template <class F> void ForEachLOD(int recursive, F&& f) {
        if (!recursive) return;
        for (const Ref<TEntity>& copy : LODEntity)
            if (copy && copy->valid) f(copy.get());
    }
    bool freeing_ = false;
};

// The level index for a squared distance: the first whose distance is beyond
// it (the last level otherwise), plus bias (ModelDetail), held within the
// levels.
int ChooseModelLOD(float distanceSquared, const std::array<float, kModelLODs>& distances, int count,
                   int bias);

} // namespace vantor
