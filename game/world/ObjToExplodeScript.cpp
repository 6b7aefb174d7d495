// ObjToExplodeScript.cpp -- companions are only ever switched on here; they hide themselves if they must.
#include "game/world/ObjToExplodeScript.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"

namespace game {

void ObjToExplodeScript::reflect(engine::TypeBuilder<ObjToExplodeScript>& t) {
    t.field("objToExplode", &ObjToExplodeScript::objToExplode)
        .field("objToEnableOnStart", &ObjToExplodeScript::objToEnableOnStart)
        .op("ExplodeObjMesh", &ObjToExplodeScript::ExplodeObjMesh);
}
FPS_REGISTER(ObjToExplodeScript)

void ObjToExplodeScript::onEnable() {
    for (auto& obj : objToEnableOnStart)
        if (obj) obj->setActive(true);
}

void ObjToExplodeScript::ExplodeObjMesh() {}

}  // namespace game
