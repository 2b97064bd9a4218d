/*
 * Casts the rays of a shot and settles what each one does, and separately scans for an animal
 * straight ahead. A shot ray first pushes the rigid body it meets, then looks for a living hit
 * zone, and ends either in the bullet camera or in damage followed by an impact effect. The effect
 * is picked by the surface's tag, so the tag has to be right before PlaceImpact runs. The scan
 * shares no state with the shot; it keeps its last distance so that it can tell when the aim
 * leaves an animal.
 */
#include "player/raycastfire.h"

#include "mission/AI.h"
#include "mission/BodyComponent.h"
#include "mission/GameController.h"
#include "mission/GameplayUI.h"
#include "platform/math/MathUtil.h"
#include "platform/math/Random.h"
#include "platform/object/Layers.h"
#include "platform/object/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/text/Log.h"
#include "platform/text/NumberFormat.h"
#include "player/ActionCamera.h"

namespace {

HX::BodyComponent* ZoneOf(const engine::RaycastHit& hit) {
    engine::GameObject* go = hit.gameObject();
    return go ? go->GetComponent<HX::BodyComponent>() : nullptr;
}

// Both zones belong to one animal.
bool SameAnimal(const HX::BodyComponent& a, const HX::BodyComponent& b) {
    HX::AI* owner = a.gameObject()->GetComponentInParent<HX::AI>();
    return owner && owner == b.gameObject()->GetComponentInParent<HX::AI>();
}

}  // namespace

// The OnFire alert goes out once per shot, after all its rays, whether or not they hit; OnHit is
// raised by each ray that deals damage here.
void raycastfire::fire() {
    for (int i = 0; i < projectilecount; ++i) firebullet();
    HX::GameController::Instance()->OnAlert(HX::EnemyAlert::OnFire);
}

void raycastfire::firebullet() {
    engine::Transform* caster = transform();
    // One random factor per ray, used by both casts below. At 0.1 the ray tilts by up to about 5.7
    // degrees, the angle whose tangent is 0.1.
    const float r = engine::Random::Range(-inaccuracy, inaccuracy);
    const engine::Vec3 origin = caster->position();
    // Vertical spread only; the direction is not normalised (the cast normalises it).
    const engine::Vec3 direction = caster->forward() + caster->up() * r;

    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(origin, direction, hit, range, mask)) return;
    engine::Log::Debug(engine::text::ShortestDecimal(hit.distance));

    // Comes before the zone test, so scenery and dead animals are pushed too, as is an animal
    // whose shot goes to the bullet camera. The push follows the aim, without the spread.
    if (engine::Rigidbody* body = hit.rigidbody.get())
        body->AddForceAtPosition(caster->forward() * force, hit.point);

    HX::BodyComponent* zone = ZoneOf(hit);
    if (zone && zone->IsAlive()) {
        // The lungs lie inside the body: a ray through them counts as a lung hit. Only this
        // animal's lungs count; another animal's (alive or dead) behind it does not.
        engine::RaycastHit lungHit;
        // Same origin and direction as the first cast, so the spread is identical. On a match both
        // hit and zone are replaced, and the damage, the distance test and the blood all use the
        // lung point.
        if (engine::Physics::Raycast(origin, direction, lungHit, range, lungsMask)) {
            HX::BodyComponent* lungs = ZoneOf(lungHit);
            if (lungs && SameAnimal(*zone, *lungs)) {
                hit = lungHit;
                zone = lungs;
            }
        }
        engine::Log::Debug("Hit Distance :" + engine::text::ShortestDecimal(hit.distance));

        ActionCamera* bulletCamera = ActionCamera::Instance;
        // Beyond 5 m, a shot the zone accepts is handed over with its zone, damage and hit point.
        // The early return matters: this method then deals no damage, raises no OnHit and places
        // no impact.
        if (bulletCamera && zone->IsActionCamera(damage) && hit.distance > 5.0f) {
            engine::Log::Debug("I am  here");
            bulletCamera->TargetPoint = zone;
            bulletCamera->weaponDamage = damage;
            bulletCamera->TargetHitPoint = hit.point;
            zone->ActionCam(true);
            bulletCamera->IsPlay = true;
            if (auto* cam = weaponcamera.get()) cam->cullingMask = engine::Layers::GetMask({"Nothing"});
            return;
        }
        zone->Damage(damage, hit.point);
        // PlaceImpact chooses by tag, so this makes the struck object bleed. The tag stays, so a
        // later ray on it gives blood even once the animal is dead.
        if (engine::GameObject* go = hit.gameObject()) go->tag = "Animal";
        HX::GameController::Instance()->OnAlert(HX::EnemyAlert::OnHit);
    }
    PlaceImpact(hit);
}

engine::GameObject* raycastfire::ImpactFor(const std::string& tag) const {
    if (tag == "Untagged") return impactnormal.get();
    if (tag == "concrete") return impactconcrete.get();
    if (tag == "nodecal") return impactnodecal.get();
    if (tag == "metal") return impactmetal.get();
    if (tag == "wood") return impactwood.get();
    if (tag == "water") return impactwater.get();
    if (tag == "glass") return impactglass.get();
    if (tag == "Animal") return impactblood.get();
    return nullptr;
}

void raycastfire::PlaceImpact(const engine::RaycastHit& hit) {
    engine::GameObject* surface = hit.gameObject();
    if (!surface) return;
    engine::GameObject* effect = ImpactFor(surface->tag);
    if (!effect) return;
    if (surface->tag == "Animal") {
        engine::GameObject* blood =
            engine::Instantiate(*effect, hit.point, engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
        // As a child of the struck object the blood moves with it; it is then turned toward the
        // shooter.
        blood->transform()->SetParent(surface->transform(), true);
        blood->transform()->LookAt(transform()->position());
        blood->SetActive(true);
        return;
    }
    // Tilts the effect's up axis onto the surface normal. The random turn is multiplied on the
    // right, so it spins the mark about that normal and repeated hits look different.
    const engine::Quat onSurface = engine::math::FromToRotation(engine::axis::Up, hit.normal);
    const float turn = static_cast<float>(engine::Random::Range(-90, 90));
    engine::GameObject* mark =
        engine::Instantiate(*effect, hit.point, onSurface * engine::math::AngleAxis(turn, engine::axis::Up));
    mark->transform()->SetParent(surface->transform(), true);
    mark->SetActive(true);
}

// Scans along the exact aim, without the shot's spread. An animal at 40 m is reported on every
// call; the first miss resets distance to 0 and clears the display, and later misses do nothing.
void raycastfire::EnemyFinder() {
    engine::Transform* caster = transform();
    finderRay.origin = caster->position();
    finderRay.direction = caster->forward();
    if (engine::Physics::Raycast(finderRay.origin, finderRay.direction, finderHit, range, enemyMask)) {
        distance = engine::math::Distance(finderRay.origin, finderHit.point);
        if (distance != 0.0f) {
            HX::BodyComponent* zone = ZoneOf(finderHit);
            SetEnemyData(zone ? zone->Name() : std::string(), distance);
        }
    } else if (distance != 0.0f) {
        // Cleared once when the aim leaves the animal, not every frame.
        distance = 0.0f;
        SetEnemyData("", 0.0f);
    }
}

void raycastfire::SetEnemyData(const std::string& name, float value) {
    if (auto* ui = HX::GameController::Instance()->gameUI.get()) ui->SetEnemy(name, value);
    // Depends on the distance alone: a hit without a zone has an empty name but still counts. The
    // value holds until the next report.
    IsEnemy = value > 0.0f;
}
