/**
 * @file
 * KRInput.h - the keyboard, sampled once per frame.
 *
 * KRSysInit starts the keyboard and KRSysExit releases it; the game calls
 * KRInputUpdate once per frame, normally right after KRSysFrameStart, and
 * then asks about keys by their DIK_* code (DIK_ESCAPE, DIK_SPACE, DIK_UP,
 * ... from platform/dinput8.h, included here):
 *
 *     KRSysFrameStart();
 *     KRInputUpdate();
 *     if (KRInputCheckTriggered(DIK_SPACE)) Jump();
 *     if (KRInputCheckCurr(DIK_LEFT)) MoveLeft();
 *
 * The module keeps two samples of 256 keys, the latest and the one before.
 * The checks only read them, so every check between two updates agrees with
 * the others. A key tapped (down and up again) between two updates is seen
 * as pressed in the next sample and released in the one after: besides the
 * keyboard's immediate state, each update reads DirectInput's buffered data
 * for the keys that went down since the previous update.
 *
 * While gKRSysAppActive is 0 (the window is inactive, or a game's own window
 * procedure never sets it) every sample reads all keys up: a key held while
 * the window loses the focus is reported released, and a key held when it
 * is active again (held all along, or pressed meanwhile) is reported
 * pressed by the first update after. A tap made before the window went
 * inactive is not reported after it is active again.
 *
 * Compiles as C99 and as C++.
 */
#ifndef KRINPUT_H
#define KRINPUT_H

#include "KRDefs.h"
#include "platform/dinput8.h"

KR_EXTERN_C_BEGIN

/** Creates the DirectInput object and the keyboard device and binds it,
 * non-exclusive and in the background, to the application window. Called by
 * KRSysInit. Neither acquires the device nor touches the key states.
 * Then asks for a buffer of key changes; a device that refuses one still
 * counts as started, and its samples miss taps shorter than a frame.
 * @return 1, or 0 when a step fails (what was created stays until
 *         KRInputExit) */
KR_API int32_t KRInputInit(void);

/** Takes a new sample of the keyboard; the latest becomes the previous. All
 * keys read up while the window is inactive, when the device is missing or
 * when the read fails. */
KR_API void KRInputUpdate(void);

/** Sets every key of both samples to up: a key held now is reported pressed
 * by the next update. */
KR_API void KRInputReset(void);

/** Releases the keyboard device and the DirectInput object; harmless when
 * there is none. The samples keep their values until the next update. */
KR_API void KRInputExit(void);

/* The key checks: key is a DIK_* code, and only its low 8 bits count (0x101
 * asks about 0x01). Each returns 1 or 0. */
/** Whether the key is down in the latest sample.
 * @param key  a DIK_* code; only its low 8 bits count
 * @return 1 when down, else 0 */
KR_API uint8_t KRInputCheckCurr(uint32_t key);
/** Whether the key is down in the sample before the latest.
 * @param key  a DIK_* code; only its low 8 bits count
 * @return 1 when down, else 0 */
KR_API uint8_t KRInputCheckPrev(uint32_t key);
/** Whether the key was just pressed: down now, up before.
 * @param key  a DIK_* code; only its low 8 bits count
 * @return 1 when just pressed, else 0 */
KR_API uint8_t KRInputCheckTriggered(uint32_t key);
/** Whether the key was just released: up now, down before.
 * @param key  a DIK_* code; only its low 8 bits count
 * @return 1 when just released, else 0 */
KR_API uint8_t KRInputCheckReleased(uint32_t key);

KR_EXTERN_C_END

#endif /* KRINPUT_H */
