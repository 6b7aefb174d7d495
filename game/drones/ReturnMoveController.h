// ReturnMoveController.h -- a mobile drone's return: home by navmesh or straight line, or round its patrol.
#pragma once

#include <span>
#include <string_view>

#include "game/drones/AIBehaviour.h"

namespace game {

class PatrolRoute;

class ReturnMoveController : public AIBehaviour {
    FPS_COMPONENT(ReturnMoveController, AIBehaviour)
  public:
    enum class Step { None, NavMesh, Simple, Patrol };
    static constexpr float patrolPointRadius = 0.5f;

    engine::Ref<PatrolRoute> patrolRoute;
    // The navigation step chosen when the behaviour is enabled.
    Step onUpdate = Step::None;
    int nextPatrolPoint = 0;
    int patrolDirection = 1;

    void onEnable() override;
    void update() override;

  private:
    void navMeshStep();
    void simpleStep();
    void patrolStep();
};

std::span<const std::string_view> enumNames(ReturnMoveController::Step);

}  // namespace game
