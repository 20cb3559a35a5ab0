#pragma once
// Everything the application uses of the kit.
#include "ofAppRunner.h"
#include "ofBaseApp.h"
#include "ofGraphics.h"
#include "ofLog.h"
#include "ofSystemUtils.h"
#include "ofUtils.h"
