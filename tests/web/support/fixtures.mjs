// The files the suite feeds the page, in one temporary folder: the project's
// fixture dumps (written by the native make_example_dumps), files built from
// them here, and what the native tools make of them.
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { midiFile, olderForm, patchVoices, voiceDump } from './dumps.mjs';

export class Fixtures {
  constructor({ makeDumps, talvex, talvexBank }) {
    this.talvex = talvex;
    this.talvexBank = talvexBank;
    this.dir = mkdtempSync(join(tmpdir(), 'talvex-web-'));
    execFileSync(makeDumps, [this.dir]);
    this.bank0 = this.read('bank0.syx');
    this.bank1 = this.read('bank1.syx');

    const withByte = (bytes, at, value) => { const copy = Uint8Array.from(bytes); copy[at] = value; return copy; };
    const joined = (...parts) => Uint8Array.from(parts.flatMap((p) => [...p]));
    const voice1 = this.bank1.subarray(76, 76 + 128);
    const voice1Bytes = Uint8Array.from({ length: 64 }, (_, i) => voice1[2 * i + 1] << 4 | voice1[2 * i]);
    this.files = {
      'bank0.syx': this.bank0,
      'bank1.syx': this.bank1,
      'older1.syx': olderForm(this.bank1),
      'channel6.syx': withByte(this.bank1, 3, 0x05),
      'both.syx': joined(this.bank0, this.bank1),
      'bank1.mid': midiFile([this.bank1]),
      'short1.syx': this.bank1.subarray(0, 6000),
      'long1.syx': joined(this.bank1, [0x00]),
      // Past what the page reads whole: only its start and its size count.
      'huge1.syx': (() => { const big = new Uint8Array(5 * 1024 * 1024); big.set(this.bank1); return big; })(),
      'voice.syx': voiceDump(voice1Bytes),
      'notes.txt': new TextEncoder().encode('not a dump\n'),
      'empty.syx': new Uint8Array(0),
      // talvex does not test checksums: this one converts as it is.
      'badsum1.syx': withByte(this.bank1, 74 + 130, this.bank1[74 + 130] ^ 0x01),
    };
    for (const [name, bytes] of Object.entries(this.files)) this.write(name, bytes);

    this.patch = this.runTalvex('bank0.syx', 'bank1.syx').patch;
    this.files['PATCH.002'] = this.patch;
    this.write('PATCH.002', this.patch);
    this.files['ONEBANK.002'] = this.patch.subarray(0, 2 + 3072);
    this.write('ONEBANK.002', this.files['ONEBANK.002']);
    this.files['PATCH.syx'] = this.patch;  // a patch chosen as a bank
    this.write('PATCH.syx', this.patch);
  }

  path(name) { return join(this.dir, name); }
  read(name) { return new Uint8Array(readFileSync(this.path(name))); }
  write(name, bytes) { writeFileSync(this.path(name), bytes); }

  // Native talvex in the fixture folder, so that the paths it prints are the bare file names.
  runTalvex(bankfile1, bankfile2) {
    const out = `out-${process.pid}-${Math.random().toString(36).slice(2)}.002`;
    const run = spawnSync(this.talvex, [bankfile1, bankfile2, out], { cwd: this.dir, input: '', encoding: 'latin1' });
    let patch = null;
    try { patch = this.read(out); rmSync(this.path(out)); } catch { /* refused: no file */ }
    return { status: run.status, stdout: run.stdout, patch };
  }

  // What talvex prints after its banner, and nothing else of its output.
  talvexRefusal(bankfile1, bankfile2) {
    const run = this.runTalvex(bankfile1, bankfile2);
    const banner = '\nTALVEX  v1.00  by the TALVEX project, 2026\n\n';
    if (run.status !== 1 || !run.stdout.startsWith(banner)) throw new Error(`talvex did not refuse: ${run.stdout}`);
    return run.stdout.slice(banner.length);
  }

  // talvex-bank extract PATCH B0 [B1], when a native talvex-bank is given.
  extractNatively(patchName, places) {
    const outs = places.map((k) => `extract-${process.pid}-${k}.syx`);
    execFileSync(this.talvexBank, ['extract', patchName, ...outs], { cwd: this.dir, input: '' });
    return outs.map((o) => { const bytes = this.read(o); rmSync(this.path(o)); return bytes; });
  }

  // talvex-bank relabel --bank N [--pick K] IN OUT, when a native talvex-bank is given.
  relabelNatively(name, bank, pick) {
    const out = `relabel-${process.pid}.syx`;
    const choice = pick === undefined ? [] : ['--pick', String(pick + 1)];
    execFileSync(this.talvexBank, ['relabel', '--bank', String(bank), ...choice, name, out], { cwd: this.dir, input: '' });
    const bytes = this.read(out);
    rmSync(this.path(out));
    return bytes;
  }

  voicesOfPatch(place) { return patchVoices(this.patch, place); }

  remove() { rmSync(this.dir, { recursive: true, force: true }); }
}
