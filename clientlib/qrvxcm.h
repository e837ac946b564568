// SPDX-License-Identifier: MIT
/* The client-message protocol between the Kinetrope daemon and X
 * applications: the daemon's window name, the atom names and the layout of
 * each message's 20-byte data area. Both sides follow this file. */
#ifndef QRVXCM_H
#define QRVXCM_H

/* The daemon's unmapped message window, a child of the root window. */
#define QRV_XCM_WINDOW_NAME "ktroped_XCM"

/* Atom names of the current protocol, and of the older one ("-V5"). */
#define QRV_XCM_MOTION "KinetropeMotionEventType"
#define QRV_XCM_BUTTON_PRESS "KinetropeButtonPressEventType"
#define QRV_XCM_BUTTON_RELEASE "KinetropeButtonReleaseEventType"
#define QRV_XCM_V5_MOTION "QorvaneMotionEventType"
#define QRV_XCM_V5_BUTTON_PRESS "QorvaneButtonPressEventType"
#define QRV_XCM_V5_BUTTON_RELEASE "QorvaneButtonReleaseEventType"

/* Command messages: requests come under either atom; the daemon answers
 * under the second. */
#define QRV_XCM_COMMAND "KinetropePassThruCommandEventType"
#define QRV_XCM_PASSTHRU "QorvanePassThruCommandEventType"

/* Motion and button messages (format 16): values 0 and 1 the daemon's window
 * (upper and lower 16 bits), 2 to 7 the axes, 8 the period word, 9 the
 * sequence number; a button message carries its number in value 2. */
#define QRV_XCM_SEQUENCE_MODULUS 16384

/* Command messages (format 8): up to 18 characters and a zero byte. */
#define QRV_XCM_REPLY_CHARS 18

/* Requests (format 8): text in bytes 0 to 15, the requesting window's upper
 * and lower 16 bits in bytes 16-17 and 18-19, in the sender's byte order. */
#define QRV_XCM_REQUEST_CHARS 16

#endif
