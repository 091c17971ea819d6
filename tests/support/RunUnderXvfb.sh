#!/usr/bin/env bash
# Runs a test program under an X server of its own (xvfb-run -a): QOpenGLWidget does not run on
# Qt's offscreen platform. The search for a free display starts at a random number, so that test
# programs started at the same moment elsewhere on the machine rarely race for one.
exec xvfb-run -a -n $((100 + RANDOM % 900)) -s "-screen 0 1280x1024x24" "$@"
