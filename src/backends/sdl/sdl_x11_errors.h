// X errors that a closing window must not turn into a failed exit.
#pragma once

// Lets Xlib pass over a BadWindow answer to a SendEvent, which SDL's wake-up
// of its own event wait can earn when the window is destroyed before the X
// server has read that wake-up (the two go over separate connections). Xlib's
// default handler would end the program with code 1 after Exit and Yes. Every
// other error goes where it went before. Called before SDL starts its video:
// SDL puts back the handler it found when it closes its connections, which
// is when the answer is read.
void ToleratePassingWindowErrors();
