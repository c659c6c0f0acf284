// Banks of made-up but plausible voices, for the layout tests and the
// README's screenshot: names a player would give them, and parameters in
// the ranges the FB-01 uses (not a copy of any real bank).
//
// Voice bytes used here: 0-6 name, 7 user code, 8 LFO speed, 11 operator
// enable (bit 6 operator 1 ... bit 3 operator 4), 12 left/right out,
// feedback (bits 3-5) and algorithm - 1 (bits 0-2), 15 transpose (signed),
// 16-47 the four operators' blocks, 59 pitch-bend range.
import { nameData, standardDump } from './dumps.mjs';

export const INSTRUMENTS = [
  'Piano 1', 'Piano 2', 'E.Piano', 'Harpsi', 'Clavi', 'Celesta', 'Vibes', 'Marimba',
  'Organ 1', 'Organ 2', 'Accordn', 'Harmnca', 'Guitar', 'Jazz Gt', 'Dist Gt', 'Bass 1',
  'Bass 2', 'Slap Bs', 'Violin', 'Cello', 'Strings', 'Pizzict', 'Harp', 'Timpani',
  'Choir', 'Trumpet', 'Trmbone', 'Horn', 'Brass 1', 'Brass 2', 'Sax', 'Oboe',
  'Clarnet', 'Flute', 'Piccolo', 'Pan Flt', 'Synth 1', 'Synth 2', 'Pad', 'Bell',
  'Steel D', 'Kalimba', 'Bagpipe', 'Fiddle', 'Taiko', 'Tom', 'Snare', 'Cymbal',
];

export const EFFECTS = [
  'Bass Dr', 'Snare', 'Hi-Hat', 'Open HH', 'Crash', 'Ride', 'Tom Hi', 'Tom Lo',
  'Conga', 'Bongo', 'Cowbell', 'Clap', 'Shaker', 'Wood Bl', 'Agogo', 'Whistle',
  'Fanfare', 'Lute', 'Recordr', 'Dulcimr', 'Sitar', 'Koto', 'Banjo', 'Mandoln',
  'Glass', 'Wind', 'Thunder', 'Rain', 'Sea', 'Bird', 'Door', 'Step',
  'Laser', 'Zap', 'Alarm', 'Bubble', 'Splash', 'Crowd', 'Heart', 'Clock',
  'Gong', 'Chime', 'Tubular', 'Music Bx', 'Square', 'Saw', 'Noise', 'Sweep',
];

// Voice k (0-47) named `name`; every other byte derives from k.
export function plausibleVoice(name, k) {
  const v = new Uint8Array(64);
  v.set(new TextEncoder().encode(name.padEnd(7, ' ').slice(0, 7)));
  v[8] = 20 + (k * 7) % 60;                 // LFO speed
  v[11] = k % 11 === 5 ? 0x68 : 0x78;        // now and then operator 3 off
  v[12] = 0xc0 | ((k * 3) % 8) << 3 | (k * 5) % 8;
  v[15] = [0, 0, 0, 12, 0, 0xf4, 0, 0][k % 8];  // transpose: mostly 0, an octave up or down
  for (let op = 0; op < 4; ++op)
    for (let i = 0; i < 8; ++i) v[16 + 8 * op + i] = (k * 13 + op * 29 + i * 17) % 100;
  v[59] = 2;
  return v;
}

// A standard dump of `bank` named `bankName` holding `names` (48 of them).
export function namedBank(bank, bankName, names) {
  return standardDump(bank, nameData(bankName), names.map((n, k) => plausibleVoice(n, k)));
}

// A bank whose names are the hard cases for layout: every name byte zero
// (shown as seven escapes), runs of spaces, and a bank name ending in spaces.
export function awkwardNamesBank(bank) {
  const names = Array.from({ length: 48 }, (_, k) => (k % 3 === 0 ? '\0'.repeat(7) : k % 3 === 1 ? ' a  b  ' : 'x'));
  return standardDump(bank, nameData('user 1  '), names.map((n, k) => plausibleVoice(n, k)));
}
