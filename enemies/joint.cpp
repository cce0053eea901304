/*
 * Works out where a jointed child sits by laying its anchor point on the parent's joint point.
 * activate stores the geometry in image pixels and must run before getx or gety, which recompute
 * from the parent's current position and angle on each call, so nothing needs updating when the
 * parent moves.
 */
#include "enemies/joint.h"

#include "bosses/boss_enemy.h"
#include "enemies/enemy.h"
#include "platform/fixed.h"

namespace {

constexpr int IMAGE_MIDDLE = -1;  // a centre coordinate that asks for the child image's middle

int halfWidth(Image img) {
    return imageWidth(img) >> 1;
}

int halfHeight(Image img) {
    return imageHeight(img) >> 1;
}

bool turnsChildren(const Entity* parent) {
    return parent->isBoss || parent->isEnemy;
}

// The casts rest on the flags, so isBoss may be set only on a BossEnemy and isEnemy only on an
// Enemy.
int parentAngle(Entity* parent) {
    if (parent->isBoss) return static_cast<BossEnemy*>(parent)->angle;
    const Enemy* enemy = static_cast<Enemy*>(parent);
    return enemy->hasRotation ? enemy->rotation : 0;
}

// The joint point's offset from the parent's pivot, turned with the parent. Pixels times
// Fixed cosines are already Fixed.
void turnJointPoint(const Joint& joint, Fixed* outX, Fixed* outY) {
    // A quarter turn has cosine 0 and sine one, so a joint point 10 pixels right of the pivot
    // moves to 10 pixels above it.
    const int angle = parentAngle(joint.parent);
    const Fixed c = fixcos(angle);
    const Fixed s = fixsin(angle);
    const int dx = joint.jointX - joint.parentCentreX;
    const int dy = joint.jointY - joint.parentCentreY;
    *outX = dx * c + dy * s;
    *outY = -dx * s + dy * c;
}

}  // namespace

void Joint::activate(Entity* parent, int jointX, int jointY, int anchorX, int anchorY, int centreX,
                     int centreY, Image parentImage, Image childImage) {
    activate(parent, jointX, jointY, halfWidth(parentImage), halfHeight(parentImage), anchorX,
             anchorY, centreX, centreY, parentImage, childImage);
}

void Joint::activate(Entity* parent, int jointX, int jointY, int parentCentreX, int parentCentreY,
                     int anchorX, int anchorY, int centreX, int centreY, Image parentImage,
                     Image childImage) {
    this->parent = parent;
    this->jointX = jointX;
    this->jointY = jointY;
    this->parentCentreX = parentCentreX;
    this->parentCentreY = parentCentreY;
    this->anchorX = anchorX;
    this->anchorY = anchorY;
    // Only the child's centre accepts -1; the parent's centre is taken as given.
    this->centreX = centreX == IMAGE_MIDDLE ? halfWidth(childImage) : centreX;
    this->centreY = centreY == IMAGE_MIDDLE ? halfHeight(childImage) : centreY;
    this->parentImage = parentImage;
    this->childImage = childImage;
}

// A parent that is neither boss nor enemy does not turn, and its image's middle is the pivot.
Fixed Joint::getx() {
    // With a parent 64 wide, jointX 40, anchorX 4 and centreX 16, the child's centre lies 40 - 32
    // - 4 + 16 = 20 pixels right of the parent's.
    if (!turnsChildren(parent))
        return parent->getx() + toFixed(jointX - halfWidth(parentImage) - anchorX + centreX);
    Fixed turnedX, turnedY;
    turnJointPoint(*this, &turnedX, &turnedY);
    // The step from anchor to child centre is not turned: the child follows the joint point round
    // but keeps its own orientation.
    return parent->getx() + turnedX + toFixed(centreX - anchorX);
}

Fixed Joint::gety() {
    if (!turnsChildren(parent))
        return parent->gety() + toFixed(jointY - halfHeight(parentImage) - anchorY + centreY);
    Fixed turnedX, turnedY;
    turnJointPoint(*this, &turnedX, &turnedY);
    return parent->gety() + turnedY + toFixed(centreY - anchorY);
}
