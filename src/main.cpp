/*
 * Opens a 500 by 360 window and runs the application in it.
 */
#include "ofApp.h"

int main() {
    ofSetupOpenGL(500, 360, OF_WINDOW);
    ofRunApp(new ofApp());
    return 0;
}
