#pragma once
#include "platform/types.h"

constexpr int DRAW_QUEUE_SLOTS = 2000;
constexpr int CAMERA_PATH_COUNT = 6;

struct Camera {
    int x1;
    int y1;
    int x2;
    int y2;
};

typedef void (*CameraTravel)(Camera* camera);

class DrawingCandidate {
public:
    Rect pos;
    Rect centre;
    bool rotated;
    bool defaultCentre;
    bool active;
    bool flash;
    int cameraMode;
    int angle;
    Image image;

    void activate(Image img, const Rect* rect, bool flash, int cameraMode);
    void activate(Image img, const Rect* rect, const Rect* centre, int angle, bool flash,
                  int cameraMode);
    void deactivate() { active = false; }
    void draw();
};

class DrawingCandidates {
public:
    Camera camera;  // first, so a travelling callback can be handed the queue as its camera
    DrawingCandidate candidates[DRAW_QUEUE_SLOTS];
    int count;
    CameraTravel travel;

    DrawingCandidates();
    // The camera at rest on the first path, and nothing queued: where every game starts.
    void reset();
    void add(Image img, const Rect* rect, bool flash, int cameraMode);
    void add(Image img, const Rect* rect, const Rect* centre, int angle, bool flash,
             int cameraMode);
    void flush();
    void loadCameraPath(int index);
};

extern DrawingCandidates* DC;
// Requests that found every slot taken and were drawn at once, over the whole run.
extern int G_drawQueueOverflows;
extern const CameraTravel camTrav[CAMERA_PATH_COUNT];

void cthIntro1(Camera* camera);
void cthChap1(Camera* camera);
void cthIntro2(Camera* camera);
void cthChap2(Camera* camera);
void cthChap2_2(Camera* camera);
void cthChap2_boss(Camera* camera);

int iToScreenX(int v, int mode);
int iToScreenY(int v, int mode);
Fixed fToScreenX(Fixed v, int mode);
Fixed fToScreenY(Fixed v, int mode);

// The playfield's horizontal bounds in pixels; the second chapter narrows them.
extern int G_minX;
extern int G_maxX;
