/*
 * Delayed entity messages. SendMessage allocates each one on the heap and links it into its
 * world's queue. A message is freed either when its entity is no longer valid or when Update
 * delivers it, so delays fire only when Update runs over that world.
 */
#include "scene/entity_message.h"

#include "runtime/clock.h"
#include "scene/entity.h"
#include "scene/world.h"

namespace vantor {

TEntityMessage::TEntityMessage(TEntity* e, const std::string& n, void* x, int t)
    : entity(e), name(n), extra(x), time(t) {}

TEntityMessage::~TEntityMessage() = default;

void TEntityMessage::Free() {
    entity = nullptr;
    link.Unlink();
    // Deletes itself, so the message must not be touched after Free returns.
    delete this;
}

void TEntityMessage::Update(TWorld* world) {
    world->queuedmessages.ForEach([](TEntityMessage* m) {
        if (!m->entity->valid) {
            m->Free();
        } else if (AppTime() >= static_cast<float>(m->time)) {
            // Unlinked before delivery: the receiver may send or clear messages.
            const Ref<TEntity> entity = m->entity;
            const std::string name = m->name;
            void* extra = m->extra;
            m->Free();
            entity->SendMessage(name, extra, 0);
        }
    });
}

} // namespace vantor
