#pragma once
// A delayed entity message, queued in its world until its time has come.

#include "core/object.h"
#include "scene/list.h"

#include <string>

namespace vantor {

class TEntity;
class TWorld;

class TEntityMessage {
  public:
    TEntityMessage(TEntity* entity, const std::string& name, void* extra, int time);
    ~TEntityMessage();

    // Delivers the due messages of the world's queue and drops them, and
    // drops those whose entity is no longer valid.
    static void Update(TWorld* world);
    // Unlinks and deletes the message.
    void Free();

    TLink<TEntityMessage> link;
    Ref<TEntity> entity;
    std::string name;
    void* extra = nullptr;
    int time = 0; // application milliseconds
};

} // namespace vantor
