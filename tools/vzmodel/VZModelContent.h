// The game's built-in models, clips and their painted textures, made by the model tool.
//
// Objects (packed into Objs.QXV): "BALL.VQ2", "TEE.VZO" (ten times its size, as pegs draw it), "UnitCup.VQ2", "PIN.VQ2" (the skinned
// flagstick, four bones), "UnitCyl.VQ2", "UnitCone.VQ2", "QMark.VQ2", "CAMERA.VQ2" (from a
// Wavefront OBJ), "MiniPin.VQ2", "panorama.vq2", "DRIVER.VQ2", "IRON.VQ2", "PUTTER.VQ2" (named
// point "EndPoint" at the club head). Their textures go to the textures folder.
// The golfer: "Characters\Male 01.VQ2", its textures "Male 01.PNG", "Male 01 Normal.PNG",
// "Male 01 Spec.PNG", and the clips "[VZR] STAND.VZA" (idle) and
// "[VZR] DRIVER SWING PART 1.VZA" (a full swing with the events backswing start 0x2, top 0x4
// and impact 0x1) in "Characters\Anims".
//
// Units: metres, y up; the golfer faces +z with the target to his left (-x). Any thread.
#pragma once

#include <string>

#include "render/VZ_ModelSource.h"

namespace VZR::VZModel {

enum class Club { Driver, Iron, Putter };

VZ_MeshSource MakeBall();
VZ_MeshSource MakeTee();
VZ_MeshSource MakeCup();
VZ_MeshSource MakeFlagstick();
VZ_MeshSource MakeMiniPin();
VZ_MeshSource MakeUnitCylinder();
VZ_MeshSource MakeUnitCone();
VZ_MeshSource MakeQuestionMark();
VZ_MeshSource MakePanorama();
VZ_MeshSource MakeClub(Club club);
VZ_MeshSource MakeGolfer();
// The greenkeeper's hut placed on courses (about 4.7 x 4 x 4.6 m, origin at the ground in the
// middle, door facing -z), textured by "Hut.PNG".
VZ_MeshSource MakeHut();
VZ_AnimationSource MakeIdleClip();
VZ_AnimationSource MakeSwingClip();
// The golfer's address pose: one local rotation per bone.
std::vector<VZ_Quaternion> AddressPose();

// Writes every model, clip and texture under the folder:
//   Objs/                the members of Objs.QXV
//   Textures/Objects/    the objects' textures
//   Characters/          "Male 01.VQ2", Anims/, Textures/Default/
//   Objects/             the models placed on courses ("Hut.VQ2"), looked up in the
//                        working folder's Objects
// objFolder holds the Wavefront sources ("Camera.obj"). False when a file could not be made.
bool WriteContent(const std::string& folder, const std::string& objFolder);

}  // namespace VZR::VZModel
