// Keyboard, mouse, speaker, time and random numbers, as the rest of the program
// uses them. Every call acts on the bound Platform (platform.h) and its backend.
// Every input poll and pause hands the backend the visible page as a frame
// (Backend::Present), then lets it take in its events.
#pragma once

#include <cstdint>

// --- Keyboard ---
// A key is waiting in the keyboard buffer.
bool KeyWaiting();
// The next character; waits for one. An extended key arrives as 0, then its scan code.
int ReadKeyChar();
// Says to the backend that the program is in a blocking wait for a key or a
// click and has just found none pending (Backend::WaitingForInput). Every wait
// for the user calls it at each poll that found nothing; work in progress never does.
void WaitingForInput();

// --- Mouse ---
// Button bits of the last mouse event: 1 left, 2 right, 3 both; 0 without a mouse.
// A press shorter than one poll is still seen by one read. A left press spent
// on a choice reads as up until it is let go of (with the right one down too, 3).
int MouseButtonState();
// The left press that the last MouseButtonState saw down has made a choice
// (Enter, a label, an item): no later read sees it again, so one click is
// used once however long it lasts. The next press is seen as ever.
void MouseSpendLeftPress();
void MouseShowCursor();
void MouseHideCursor();
int MouseX();
int MouseY();
void MouseSetPosition(int x, int y);
void MouseSetXRange(int min, int max);
void MouseSetYRange(int min, int max);
// The cursor is drawn over the presented image when shows and hides balance.
bool MouseCursorVisible();

// --- Speaker and time ---
void SpeakerTone(int frequencyHz);
void SpeakerOff();
void PauseMs(int ms);
// Someone sees the screen while the program draws (a window); false on the
// headless backend (Backend::Watched).
bool ScreenWatched();
// Milliseconds since the platform was made (virtual time on the headless backend).
uint64_t NowMs();

// --- Random numbers: one generator, never seeded from the clock ---
// Uniform integer 0 .. n-1 (0 for n <= 0).
int Random(int n);
// Uniform real in [0, 1).
double RandomReal();

// --- Ending ---
// The window was closed (or a headless script ran out): every wait returns at
// once, keys read as Esc, buttons as up, and the shell ends with exit code 0.
bool QuitRequested();
