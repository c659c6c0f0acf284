// The page: reads the chosen files in the browser, asks the core (talvex.js,
// WebAssembly) what they hold and what talvex would do with them, and offers
// the results as downloads. Nothing is sent anywhere.
'use strict';

(() => {
  const VOICES_PER_BANK = 48;
  // A file larger than this is no file of FB-01 dumps (as talvex-bank holds
  // too): only its start is read, enough for talvex's verdict on it.
  const LARGEST_FILE = 4 * 1024 * 1024;
  const DUMP_AND_ONE_MORE = 6363 + 1;
  const SLOTS = [1, 2];  // bankfile1 takes the dump of bank 0, bankfile2 that of bank 1
  const $ = (id) => document.getElementById(id);

  // --- the core -----------------------------------------------------------

  // The module's memory can grow during a call: every read of HEAPU8 happens
  // after the call, and what it returns is copied out.
  class Core {
    constructor(module) { this.m = module; }

    withBytes(arrays, body) {
      const pointers = arrays.map((bytes) => {
        const p = this.m._malloc(Math.max(1, bytes.length));
        if (!p) throw new Error('out of memory');
        this.m.HEAPU8.set(bytes, p);
        return p;
      });
      try {
        return body(pointers);
      } finally {
        pointers.forEach((p) => this.m._free(p));
      }
    }

    result() {
      const at = this.m._talvex_result_data();
      return this.m.HEAPU8.slice(at, at + this.m._talvex_result_size());
    }

    text() { return new TextDecoder().decode(this.result()); }

    describe(bytes) {
      return this.withBytes([bytes], ([p]) => {
        this.m._talvex_describe(p, bytes.length);
        return JSON.parse(this.text());
      });
    }

    // talvex's refusal of a file named `name` as the dump of `bank`, or
    // null: `bytes` are its first bytes (null: not readable), `size` its size.
    refusal(name, bytes, size, bank) {
      const data = bytes || new Uint8Array(0);
      const encodedName = new TextEncoder().encode(name + '\0');
      return this.withBytes([encodedName, data], ([n, p]) =>
        this.m._talvex_check(n, p, data.length, size, bank, bytes ? 1 : 0) ? this.text() : null);
    }

    patch(dump1, dump2) {
      return this.withBytes([dump1, dump2], ([p1, p2]) =>
        this.m._talvex_make_patch(p1, dump1.length, p2, dump2.length) ? this.result() : null);
    }

    relabel(bytes, pick, bank) {
      return this.withBytes([bytes], ([p]) =>
        this.m._talvex_relabel(p, bytes.length, pick, bank) ? this.result() : null);
    }

    extract(bytes, place) {
      return this.withBytes([bytes], ([p]) =>
        this.m._talvex_extract(p, bytes.length, place) ? this.result() : null);
    }
  }

  // --- small helpers ------------------------------------------------------

  function el(tag, attributes, ...children) {
    const node = document.createElement(tag);
    for (const [key, value] of Object.entries(attributes || {})) {
      if (key === 'text') node.textContent = value;
      else node.setAttribute(key, value);
    }
    for (const child of children) node.append(child);
    return node;
  }

  const hex = (n) => n.toString(16).toUpperCase().padStart(2, '0');
  const plural = (n, one, many) => `${n} ${n === 1 ? one : many}`;

  // A download link for `bytes`, its old object URL released.
  function offerDownload(link, bytes) {
    if (link.href) URL.revokeObjectURL(link.href);
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    link.hidden = false;
  }

  function withdrawDownload(link) {
    if (link.getAttribute('href')) URL.revokeObjectURL(link.href);
    link.removeAttribute('href');
    link.hidden = true;
  }

  // The file's bytes, or only its start where it is too large; null if the
  // browser cannot read it.
  function readFile(file) {
    const part = file.size > LARGEST_FILE ? file.slice(0, DUMP_AND_ONE_MORE) : file;
    return part.arrayBuffer().then((buffer) => new Uint8Array(buffer), () => null);
  }

  // What the core finds in a file read whole; for one too large, its size.
  function describe(file, bytes) {
    if (!bytes) return null;
    if (file.size > LARGEST_FILE) return { kind: 'tooLarge', size: file.size };
    return core.describe(bytes);
  }

  // --- what a file holds --------------------------------------------------

  function bankMeaning(bank) {
    if (bank === null) return 'none: the older form carries no bank number';
    if (bank <= 1) return `${bank}: the FB-01's RAM bank ${bank}`;
    if (bank <= 6) return `${bank}: the FB-01's ROM bank ${bank}`;
    return `${bank}: no bank of the FB-01 (0-6)`;
  }

  function packageFaults(bank) {
    const faults = [];
    bank.packages.forEach((check, i) => {
      const what = i === 0 ? 'bank name' : `voice ${i}`;
      const wrong = [];
      if (!check.countOk) wrong.push('count bytes wrong');
      if (!check.checksumOk) wrong.push('checksum wrong');
      if (check.highBitsSet) wrong.push('high bits set in data bytes (ignored)');
      if (wrong.length) faults.push(`${what}: ${wrong.join(', ')}`);
    });
    if (!bank.endsWithF7) faults.push('the last byte is not F7');
    return faults;
  }

  function factList(rows) {
    const list = el('dl');
    for (const [term, value] of rows) list.append(el('dt', { text: term }), el('dd', { text: value }));
    return list;
  }

  function voiceTable(voices, firstProgram, caption) {
    const head = el('tr', {}, ...['Voice', 'Program', 'Name', 'Algorithm', 'Feedback', 'Transpose']
      .map((h) => el('th', { scope: 'col', text: h })));
    const body = el('tbody');
    voices.forEach((v, i) => body.append(el('tr', {},
      el('td', { text: String(i + 1) }),
      el('td', { text: String(firstProgram + i) }),
      el('td', { class: 'name', text: v.name }),
      el('td', { text: String(v.algorithm) }),
      el('td', { text: String(v.feedback) }),
      el('td', { text: (v.transpose > 0 ? '+' : '') + v.transpose }))));
    const details = el('details', { open: '' }, el('summary', { text: caption }),
      el('div', { class: 'table-wrap' }, el('table', {}, el('thead', {}, head), body)));
    return details;
  }

  function bankFacts(bank, message, banks, place, firstProgram) {
    const form = bank.form === 'standard' ? 'standard dump (6363 bytes)' : 'older dump (6360 bytes)';
    const where = banks.length > 1 ? `; bank dump ${place + 1} of ${banks.length} in this file, at byte ${message.offset}` : '';
    const faults = packageFaults(bank);
    return [
      factList([
        ['Form', form + where],
        ['System channel', `${bank.channel} (shown as ${bank.channel + 1} on the FB-01)`],
        ['Bank byte', bankMeaning(bank.bank)],
        ['Bank name', `"${bank.name}"`],
        ['Checksums', faults.length ? faults.join('; ') : 'all count bytes and checksums hold'],
      ]),
      voiceTable(bank.voices, firstProgram,
        `${VOICES_PER_BANK} voices, programs ${firstProgram}-${firstProgram + VOICES_PER_BANK - 1}`),
    ];
  }

  function otherMessage(message) {
    if (message.voiceDump) {
      const v = message.voiceDump;
      return `at byte ${message.offset}: a single voice dump (instrument ${v.instrument + 1}), voice "${v.voice.name}"`;
    }
    return `at byte ${message.offset}: ${message.size} bytes starting ${message.first}, not an FB-01 bank dump`;
  }

  function kindText(facts) {
    const size = plural(facts.size, 'byte', 'bytes');
    switch (facts.kind) {
      case 'midiFile': return `a Standard MIDI File of ${size}`;
      case 'patch': return `a patch file of ${size}`;
      case 'sysex': return `${size} of System Exclusive data`;
      case 'tooLarge': return `${size}, larger than 4 MiB: too large for a file of FB-01 dumps`;
      default: return facts.size ? `${size} starting ${facts.first}: no System Exclusive message` : 'an empty file';
    }
  }

  const banksOf = (facts) => (facts.messages || []).filter((m) => m.bank);

  // --- making a patch -----------------------------------------------------

  let core = null;
  const slots = {};

  const slotBank = (s) => s - 1;
  const slotLabel = (s) => (s === 1 ? 'the first bank (programs 0-47)' : 'the second bank (programs 48-95)');

  function advice(slot, s) {
    const facts = slot.facts;
    const bank = slotBank(s);
    const banks = banksOf(facts);
    if (banks.length > 1)
      return `This file holds ${banks.length} bank dumps. Pick one below and use it anyway as a dump of bank ${bank}: ` +
        'its voices are used unchanged.';
    if (banks.length === 1) {
      const b = banks[0].bank;
      let what;
      if (b.form === 'older') what = 'This is the older 6360-byte form of a bank dump, which carries no bank number.';
      else if (b.bank !== bank) what = `This is a dump of bank ${b.bank}, not of bank ${bank}.`;
      else if (b.channel !== 0) what = `This dump was sent on system channel ${b.channel + 1}, not 1.`;
      else what = 'The bank dump in this file comes with other bytes around it.';
      return `${what} Use it anyway to take its voices unchanged as a standard dump of bank ${bank}.`;
    }
    if (facts.kind === 'patch')
      return 'This is a patch file, not a bank dump: to get its banks out, choose it under "Get the banks out of a patch".';
    if ((facts.messages || []).some((m) => m.voiceDump))
      return 'This holds a single voice, not a bank: save the whole bank of 48 voices from your librarian or the FB-01.';
    if (facts.badMidiFile) return 'This MIDI file is damaged: its chunks or events run past its end.';
    return 'Choose an FB-01 voice bank bulk dump: one 6363-byte System Exclusive message, often saved as .syx.';
  }

  function renderSlot(s) {
    const slot = slots[s];
    const factsBox = $(`facts-${s}`);
    const choice = $(`choice-${s}`);
    const relabelled = $(`relabelled-${s}`);
    if (relabelled) withdrawDownload(relabelled);  // its object URL goes with it
    factsBox.replaceChildren();
    choice.replaceChildren();
    $(`slot-${s}`).dataset.state = slot ? slot.state : 'empty';
    if (!slot) return;

    const facts = slot.facts;
    factsBox.append(el('p', { class: 'file', text: `${slot.name}: ${facts ? kindText(facts) : 'could not be read'}` }));
    if (!facts) return;
    const banks = banksOf(facts);
    const pick = slot.pick;
    if (banks.length) {
      const shown = banks[pick];
      factsBox.append(...bankFacts(shown.bank, shown, banks, pick, VOICES_PER_BANK * slotBank(s)));
    }
    const others = (facts.messages || []).filter((m) => !m.bank);
    if (others.length)
      factsBox.append(el('p', { text: 'Also in this file:' }), el('ul', {}, ...others.map((m) => el('li', { text: otherMessage(m) }))));

    if (slot.state === 'refused' && banks.length) {
      const bank = slotBank(s);
      if (banks.length > 1) {
        const select = el('select', { id: `pick-${s}` },
          ...banks.map((m, i) => el('option', {
            value: String(i),
            text: `${i + 1}: "${m.bank.name}", ${m.bank.bank === null ? 'older form' : `bank ${m.bank.bank}`}, at byte ${m.offset}`,
          })));
        select.value = String(pick);
        select.addEventListener('change', () => { slot.pick = Number(select.value); renderSlot(s); $(`pick-${s}`).focus(); });
        choice.append(el('label', { for: `pick-${s}`, text: 'Bank dump to use' }), select);
      }
      const button = el('button', { type: 'button', id: `use-anyway-${s}`, 'aria-describedby': `advice-${s}` },
        `Use anyway as bank ${bank}`);
      button.addEventListener('click', () => useAnyway(s));
      choice.append(el('p', { id: `advice-${s}`, text: advice(slot, s) }), button);
    }
    if (slot.state === 'relabelled') {
      const b = banks[pick].bank;
      const link = el('a', { id: `relabelled-${s}`, download: `${slot.name.replace(/\.[^.]*$/, '')}-bank${slotBank(s)}.syx` },
        'Download the relabelled dump');
      offerDownload(link, slot.ready);
      const undo = el('button', { type: 'button', id: `undo-${s}` }, 'Undo');
      undo.addEventListener('click', () => { slot.state = 'refused'; slot.ready = null; changed(s); $(`use-anyway-${s}`).focus(); });
      choice.append(el('p', { class: 'chosen', text:
        `Used anyway: "${b.name}" is taken as a standard dump of bank ${slotBank(s)} on system channel 1, ` +
        'its voices unchanged (what talvex-bank relabel writes).' }), link, ' ', undo);
    }
  }

  // Refusals still standing, in talvex's order: bankfile1 first.
  function standingRefusals() {
    const texts = [];
    for (const s of SLOTS) {
      const slot = slots[s];
      if (slot && slot.state === 'refused') {
        const block = el('div', { class: 'refusal' }, el('p', { class: 'talvex', text: slot.refusal }));
        if (slot.facts) block.append(el('p', { text: advice(slot, s) }));
        texts.push(block);
      }
    }
    return texts;
  }

  let patchRefused = null;  // why the chosen patch is refused, or null

  // The message area holds what stands refused now, and `more` (what the
  // last action could not do).
  function showMessage(...more) {
    const patch = patchRefused ? [el('p', { text: patchRefused })] : [];
    $('message').replaceChildren(...standingRefusals(), ...patch, ...more);
  }
  function showStatus(text) { $('status').textContent = text; }

  function changed(s) {
    withdrawDownload($('download'));
    renderSlot(s);
    showMessage();
  }

  async function chooseBank(s, file) {
    const bytes = await readFile(file);
    const bank = slotBank(s);
    const refusal = core.refusal(file.name, bytes, file.size, bank);
    slots[s] = {
      name: file.name,
      bytes,
      facts: describe(file, bytes),
      refusal,
      state: refusal ? 'refused' : 'accepted',
      ready: refusal ? null : bytes,  // the dump that goes into the patch
      pick: 0,
    };
    changed(s);
    showStatus(refusal ? `${file.name} is refused as ${slotLabel(s)}.` : `${file.name} is ready as ${slotLabel(s)}.`);
  }

  function useAnyway(s) {
    const slot = slots[s];
    slot.ready = core.relabel(slot.bytes, slot.pick, slotBank(s));
    slot.state = 'relabelled';
    changed(s);
    showStatus(`${slot.name} is used anyway as ${slotLabel(s)}.`);
    $(`relabelled-${s}`).focus();
  }

  function convert() {
    const missing = SLOTS.filter((s) => !slots[s]);
    if (missing.length) {
      showMessage(el('p', { text: `Choose ${missing.map(slotLabel).join(' and ')} first.` }));
      $(`bankfile${missing[0]}`).focus();
      return;
    }
    if (SLOTS.some((s) => slots[s].state === 'refused')) {
      showMessage();
      showStatus('');
      return;
    }
    const patch = core.patch(slots[1].ready, slots[2].ready);
    offerDownload($('download'), patch);
    showMessage();
    showStatus(`PATCH.002 is ready (${patch.length} bytes): download it and put it in the game's folder.`);
  }

  // --- getting the banks out ----------------------------------------------

  function patchRefusal(name, facts) {
    if (!facts) return `${name} could not be read.`;
    if (facts.kind === 'sysex' || facts.kind === 'midiFile')
      return `${name} holds System Exclusive messages, not a patch: choose it above as a bank.`;
    if (facts.kind === 'tooLarge') return `${name} is ${kindText(facts)}, and no patch.`;
    if (facts.kind !== 'patch' || facts.patch.fault === 'notAPatch')
      return `${name} is not a patch: a patch starts with byte 09 or 89 (this file: ${facts.first || 'empty'}).`;
    if (facts.patch.fault === 'patchTooShort')
      return `${name} is too short for a patch: it needs 48 voices (3072 bytes) after its header, and has ${facts.size} bytes in all.`;
    return null;
  }

  async function choosePatch(file) {
    const bytes = await readFile(file);
    const facts = describe(file, bytes);
    const box = $('facts-patch');
    const links = [$('download-bank0'), $('download-bank1')];
    links.forEach(withdrawDownload);
    box.replaceChildren();
    const refusal = patchRefusal(file.name, facts);
    patchRefused = refusal;
    $('slot-patch').dataset.state = refusal ? 'refused' : 'accepted';
    if (refusal) {
      box.append(el('p', { class: 'file', text: `${file.name}: ${facts ? kindText(facts) : 'could not be read'}` }));
      showMessage();
      showStatus('');
      return;
    }
    const patch = facts.patch;
    const header = [hex(patch.typeByte), hex(patch.headerSize - 2)].join(' ');
    box.append(el('p', { class: 'file', text: `${file.name}: ${kindText(facts)}` }),
      factList([
        ['Header', `${header} (${plural(patch.headerSize, 'byte', 'bytes')})`],
        ['Banks', patch.banks.length === 2 ? '2: programs 0-95' : '1: programs 0-47 (no second bank follows)'],
      ]));
    patch.banks.forEach((voices, k) => {
      box.append(voiceTable(voices, VOICES_PER_BANK * k, `Bank ${k}: programs ${VOICES_PER_BANK * k}-${VOICES_PER_BANK * k + 47}`));
      offerDownload(links[k], core.extract(bytes, k));
    });
    showMessage();
    showStatus(`${file.name}: ${plural(patch.banks.length, 'bank is', 'banks are')} ready to download as bank dumps.`);
  }

  // --- wiring -------------------------------------------------------------

  function whenChosen(input, handle) {
    input.addEventListener('change', () => { if (input.files.length) handle(input.files[0]); });
    const box = input.closest('.slot');
    box.addEventListener('dragover', (e) => { e.preventDefault(); box.classList.add('dropping'); });
    box.addEventListener('dragleave', () => box.classList.remove('dropping'));
    box.addEventListener('drop', (e) => {
      e.preventDefault();
      box.classList.remove('dropping');
      if (!e.dataTransfer.files.length) return;
      input.files = e.dataTransfer.files;
      handle(input.files[0]);
    });
  }

  // A file dropped beside the boxes would make the browser leave the page for it.
  window.addEventListener('dragover', (e) => e.preventDefault());
  window.addEventListener('drop', (e) => e.preventDefault());

  // The module is compiled as it loads; its `ready` promise says when it runs.
  const starting = new Promise((resolve) => resolve(createTalvex())).then((module) => module.ready || module);
  starting.then((module) => {
    core = new Core(module);
    SLOTS.forEach((s) => whenChosen($(`bankfile${s}`), (file) => chooseBank(s, file)));
    whenChosen($('patfile'), choosePatch);
    $('convert').addEventListener('click', convert);
    // Files chosen while the core was starting (or kept by a reload).
    SLOTS.forEach((s) => { const input = $(`bankfile${s}`); if (input.files.length) chooseBank(s, input.files[0]); });
    if ($('patfile').files.length) choosePatch($('patfile').files[0]);
    document.documentElement.dataset.ready = 'true';
  }, (error) => {
    showMessage(el('p', { text: `The converter could not start in this browser: ${error}` }));
  });
})();
