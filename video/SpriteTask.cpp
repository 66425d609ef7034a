// placeholder
#include "video/SpriteTask.h"
SpriteTask::~SpriteTask() { SpriteTask::shutdown(); }
void SpriteTask::init(std::string) {}
void SpriteTask::shutdown() {}
void SpriteTask::update() {}
void SpriteTask::draw() {}
