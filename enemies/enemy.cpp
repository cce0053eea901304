#include "enemies/enemy.h"

Enemy::Enemy() : jointInfo(new Joint) {
    isEnemy = true;
}

Enemy::~Enemy() {
    delete jointInfo;
}

Fixed Enemy::getx() {
    return jointed ? x + jointInfo->getx() : x;
}

Fixed Enemy::gety() {
    return jointed ? y + jointInfo->gety() : y;
}
