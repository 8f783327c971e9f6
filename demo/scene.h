#pragma once
// The demo's scene: its two worlds, the cameras and the orbit rig.

namespace tamblor {

// The camera pivot at the origin, turned to face the character, with the
// camera attached, and the point the camera looks at.
void CreateCameraRig();
void TurnCameraPivot(float yaw);
// The camera's place on the pivot, looking at the target.
void PlaceCamera(float height, float distance);
// The sky camera looks where the main camera looks, from its own origin.
void AimSkyCamera();

} // namespace tamblor
