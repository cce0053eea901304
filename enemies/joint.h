#pragma once
#include "platform/types.h"

class Entity;

// Fastens a child enemy's image on a point of its parent's image, turning with the parent.
class Joint {
public:
    Entity* parent = nullptr;
    Image parentImage = nullptr;
    Image childImage = nullptr;
    int jointX = 0;
    int jointY = 0;
    int parentCentreX = 0;
    int parentCentreY = 0;
    int anchorX = 0;
    int anchorY = 0;
    int centreX = 0;
    int centreY = 0;

    // The parent's pivot is the middle of its image.
    void activate(Entity* parent, int jointX, int jointY, int anchorX, int anchorY, int centreX,
                  int centreY, Image parentImage, Image childImage);
    void activate(Entity* parent, int jointX, int jointY, int parentCentreX, int parentCentreY,
                  int anchorX, int anchorY, int centreX, int centreY, Image parentImage,
                  Image childImage);
    Fixed getx();
    Fixed gety();
};
