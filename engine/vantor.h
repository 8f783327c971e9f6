#pragma once
// Vantor Engine 2.5: the public interface. Applications include this one
// header and link vantor::vantor. Everything lives in namespace vantor.

// Runtime: object model, errors, start-up, clock and log.
#include "core/object.h"
#include "runtime/error.h"
#include "startup/engine_startup.h"
#include "runtime/clock.h"
#include "runtime/log.h"

// Platform: window, input, message box, timers, random numbers.
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/notify.h"
#include "platform/timers.h"
#include "platform/random.h"

// Platform: file system, streams and embedded files.
#include "platform/filesystem.h"
#include "platform/stream.h"
#include "platform/embedded_files.h"

// Runtime: the virtual file system (abstract paths and packages).
#include "runtime/abstract_path.h"

// Vector maths.
#include "math/math.h"

// Physics.
#include "physics/physics_types.h"
#include "physics/physics_shape.h"
#include "physics/physics_body.h"
#include "physics/physics_world.h"
#include "audio/audio_device.h"

// Scene graph.
#include "scene/entity.h"
#include "scene/entity_api.h"
#include "scene/world.h"
#include "scene/world_api.h"
#include "scene/world_hooks.h"
#include "scene/octree.h"
#include "scene/pivot.h"
#include "scene/camera.h"
#include "scene/group.h"
#include "scene/pick.h"
#include "scene/solid.h"

// Materials.
#include "assets/material.h"
#include "assets/material_api.h"
#include "assets/material_loader.h"

// Textures.
#include "assets/pixmap.h"
#include "assets/texture.h"
#include "assets/texture_api.h"
#include "assets/texture_caps.h"
#include "render/texture_caps_gl.h"
#include "assets/texture_loader.h"
#include "assets/dds_writer.h"
#include "assets/image_save.h"

// Geometry.
#include "geometry/vertex_array.h"
#include "geometry/surface.h"
#include "geometry/mesh.h"
#include "geometry/mesh_api.h"
#include "geometry/entity_material.h"
#include "assets/mesh_loader.h"
#include "assets/mesh_reference.h"
#include "assets/converters.h"
#include "assets/gmf_loader.h"
#include "assets/gmf_writer.h"

// Skeletal animation.
#include "animation/animation.h"
#include "animation/animation_api.h"
#include "animation/bone.h"

// 2D drawing.
#include "render/font.h"
#include "render/draw2d.h"

// Cameras and batches.
#include "render/batch.h"
#include "render/occlusion_query.h"
#include "render/visibility.h"
#include "render/render_world.h"
#include "render/camera_render.h"
#include "render/surface_draw.h"

// Lights, shadows and the lighting pass.
#include "render/light.h"
#include "render/light_api.h"
#include "render/light_directional.h"
#include "render/light_point.h"
#include "render/light_spot.h"
#include "render/render_lights.h"
#include "render/renderer_startup.h"
#include "render/debug_overlays.h"

// Scripts.
#include "script/lua_state.h"
#include "script/global_vars.h"
#include "script/script_host.h"

// Render buffers.
#include "render/buffer.h"

// Shaders.
#include "render/shader.h"
#include "render/shader_environment.h"

// Physics bodies and collision shapes.
#include "physics/shape.h"
#include "physics/body.h"
#include "physics/body_api.h"
#include "physics/collisions.h"
#include "geometry/surface_bodies.h"

// Models: levels of detail, default keys, physics shape and class scripts.
#include "assets/model.h"
#include "assets/model_load.h"
#include "assets/model_api.h"

// The character controller.
#include "physics/controller.h"

// Joints and vehicles.
#include "physics/joint.h"
#include "physics/joint_api.h"
#include "physics/vehicle.h"
#include "physics/vehicle_api.h"

// Terrain: height-field entities, their samples, tiles and height maps.
#include "terrain/terrain.h"
#include "terrain/terrain_alphamap.h"
#include "terrain/terrain_api.h"
#include "terrain/terrain_colormap.h"
#include "terrain/terrain_batch.h"
#include "terrain/terrain_shader_defines.h"

// Vegetation: a terrain's layers of instanced models.
#include "vegetation/billboard_texture.h"
#include "vegetation/quadtree.h"
#include "vegetation/vegetation_api.h"
#include "vegetation/vegetation_draw.h"

// Effects: particle emitters and coronas.
#include "effects/corona.h"
#include "effects/emitter.h"
#include "effects/emitter_api.h"

// Scene files: whole scenes of models, terrains and groups.
#include "scenefile/scene_load.h"

// Sound: sounds, sources, emitted sounds and the listener.
#include "audio/audio_api.h"

// Networking: servers, clients, entity synchronisation, the game-server list.
#include "net/net.h"
