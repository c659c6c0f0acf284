// FB-01 bank dumps read and built here, from the format itself rather than
// from the page's code, so that the suite checks the page's bytes against
// an independent reading.
//
// Standard dump, 6363 bytes: F0 43 75 <channel> 00 00 <bank>, a name package
// (count 00 40, 64 data bytes, checksum), 48 voice packages (count 01 00,
// 128 data bytes, checksum), F7. Each byte travels as two data bytes, low
// nibble first; a checksum is minus the sum of the data bytes, in 7 bits.

export const STANDARD_SIZE = 6363;

const checksum = (bytes) => (-bytes.reduce((sum, b) => sum + b, 0)) & 0x7f;

function readPackage(dump, at, size, problems, label) {
  const count = dump[at] << 7 | dump[at + 1];
  if (count !== 2 * size) problems.push(`${label}: count bytes ${dump[at]} ${dump[at + 1]}`);
  const data = dump.subarray(at + 2, at + 2 + 2 * size);
  if (dump[at + 2 + 2 * size] !== checksum(data)) problems.push(`${label}: checksum`);
  const bytes = new Uint8Array(size);
  for (let i = 0; i < size; ++i) {
    if ((data[2 * i] | data[2 * i + 1]) & 0xf0) problems.push(`${label}: high bits`);
    bytes[i] = (data[2 * i + 1] & 0x0f) << 4 | (data[2 * i] & 0x0f);
  }
  return bytes;
}

// The facts of a standard dump, with every way it departs from a correct one.
export function readStandardDump(dump) {
  const problems = [];
  if (dump.length !== STANDARD_SIZE) return { problems: [`size ${dump.length}`] };
  const header = [0xf0, 0x43, 0x75, 0x00, 0x00, 0x00];
  if (header.some((b, i) => dump[i] !== b)) problems.push('header');
  const nameData = readPackage(dump, 7, 32, problems, 'name');
  const voices = [];
  for (let k = 0; k < 48; ++k) voices.push(readPackage(dump, 74 + 131 * k, 64, problems, `voice ${k + 1}`));
  if (dump[STANDARD_SIZE - 1] !== 0xf7) problems.push('F7');
  return { problems, bank: dump[6], nameData, voices };
}

function appendPackage(out, bytes) {
  const data = [];
  for (const b of bytes) data.push(b & 0x0f, b >> 4);
  out.push(data.length >> 7, data.length & 0x7f, ...data, checksum(data));
}

// A correct standard dump of `bank` on channel 0 (the expected output of a relabel or extraction).
export function standardDump(bank, nameData, voices) {
  const out = [0xf0, 0x43, 0x75, 0x00, 0x00, 0x00, bank];
  appendPackage(out, nameData);
  for (const voice of voices) appendPackage(out, voice);
  out.push(0xf7);
  return Uint8Array.from(out);
}

// Name data as the FB-01 sends a named bank: 8 characters, then 24 zeros.
export function nameData(name) {
  const data = new Uint8Array(32);
  data.set(new TextEncoder().encode(name.padEnd(8, ' ')));
  return data;
}

// The 48 voices of bank `place` of a 6148-byte patch: 89 00, 3072 bytes, AB CD, 3072 bytes.
export function patchVoices(patch, place) {
  const start = 2 + place * (3072 + 2);
  return Array.from({ length: 48 }, (_, k) => patch.subarray(start + 64 * k, start + 64 * (k + 1)));
}

// The older form of the same bank: F0 43 <channel> 0C, the same packages, F7.
export function olderForm(standard, channel = 0) {
  return Uint8Array.from([0xf0, 0x43, channel, 0x0c, ...standard.subarray(7)]);
}

// A single voice dump: F0 43 75 <channel> 08+<instrument> 00 00, one voice package, F7.
export function voiceDump(voice, instrument = 0) {
  const out = [0xf0, 0x43, 0x75, 0x00, 0x08 + instrument, 0x00, 0x00];
  appendPackage(out, voice);
  out.push(0xf7);
  return Uint8Array.from(out);
}

// A Standard MIDI File of format 0 whose one track carries each message as a SysEx event.
export function midiFile(messages) {
  const varLength = (n) => {
    const bytes = [n & 0x7f];
    while ((n >>= 7)) bytes.unshift(0x80 | (n & 0x7f));
    return bytes;
  };
  const track = [];
  for (const m of messages) track.push(0x00, 0xf0, ...varLength(m.length - 1), ...m.subarray(1));
  track.push(0x00, 0xff, 0x2f, 0x00);
  const be32 = (n) => [n >>> 24, (n >>> 16) & 0xff, (n >>> 8) & 0xff, n & 0xff];
  return Uint8Array.from([
    ...new TextEncoder().encode('MThd'), ...be32(6), 0, 0, 0, 1, 0, 96,
    ...new TextEncoder().encode('MTrk'), ...be32(track.length), ...track,
  ]);
}
