// The page: reads the chosen files in the browser, asks the core (talvex.js,
// WebAssembly) what they hold and what talvex would do with them, and offers
// the results as downloads. Nothing is sent anywhere.
'use strict';

(() => {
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

    // A file larger than this is no file of FB-01 dumps (as talvex-bank
    // holds too): only its start is read, enough for talvex's verdict on it.
    largestInput() { return this.m._talvex_largest_input(); }
    dumpReadSize() { return this.m._talvex_dump_read_size(); }
    voicesPerBank() { return this.m._talvex_voices_per_bank(); }

    // The file's facts as talvex-bank show --json gives them.
    describe(name, bytes, size) {
      const encodedName = new TextEncoder().encode(name + '\0');
      return this.withBytes([encodedName, bytes], ([n, p]) => {
        this.m._talvex_describe(n, p, bytes.length, size);
        return JSON.parse(this.text()).files[0];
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

  const plural = (n, one, many) => `${n} ${n === 1 ? one : many}`;

  // A bank or voice name between quotes, every space kept (see .name).
  const quoted = (name) => `"${name}"`;
  const nameNode = (name) => el('span', { class: 'name', text: quoted(name) });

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
    const part = file.size > core.largestInput() ? file.slice(0, core.dumpReadSize()) : file;
    return part.arrayBuffer().then((buffer) => new Uint8Array(buffer), () => null);
  }

  // What the core finds in a file read whole; for one too large, its size.
  function describe(file, bytes) {
    if (!bytes) return null;
    return core.describe(file.name, bytes, file.size);
  }

  // --- what a file holds --------------------------------------------------

  // The programs of a bank's voices, as the document gives them for `slot`
  // (bankfile1 or bankfile2; a patch's voices have one program each).
  const programOf = (v, slot) => (v.programs ? v.programs[slot] : v.program);
  const operatorsOf = (v) => v.operators.map((on, i) => (on ? String(i + 1) : '-')).join('');
  const markOf = (v) => (v.empty ? 'empty' : v.sameSoundAs ? `same sound as ${v.sameSoundAs}` : '');
  const programRange = (voices, slot) => `${programOf(voices[0], slot)}-${programOf(voices[voices.length - 1], slot)}`;

  // The voices of one bank, a row each. `source` is the chosen file: its
  // name and the bytes that hold these voices, for a play button per row
  // where the audition script is on the page. On a narrow box each row
  // stacks its cells, each labelled (data-label) in show's words.
  function voiceTable(voices, slot, caption, source) {
    const audition = window.talvexAudition;
    // Each heading with the class of its cells (text columns are aligned left).
    const columns = [['Reference', 'reference'], ['Program', ''], ['Name', 'name'], ['Algorithm', ''], ['Feedback', ''],
      ['Transpose', ''], ['Operators', ''], ['Mark', 'mark']];
    if (audition) columns.unshift(['Play', 'play']);
    const head = el('tr', {}, ...columns.map(([h, c]) => el('th', { scope: 'col', class: c, text: h })));
    const body = el('tbody');
    for (const v of voices) {
      const program = programOf(v, slot);
      const cells = [
        el('td', { class: 'reference', text: v.reference || '' }),
        el('td', { 'data-label': 'program', text: program === undefined ? '' : String(program) }),
        el('td', { class: 'name', text: quoted(v.name) }),
        el('td', { 'data-label': 'algorithm', text: String(v.algorithm) }),
        el('td', { 'data-label': 'feedback', text: String(v.feedback) }),
        el('td', { 'data-label': 'transpose', text: (v.transpose >= 0 ? '+' : '') + v.transpose }),
        el('td', { 'data-label': 'operators', text: operatorsOf(v) }),
        el('td', { class: 'mark', text: markOf(v) }),
      ];
      if (audition) {
        cells.unshift(el('td', { class: 'play' }, audition.button({
          reference: v.reference, name: v.name, bytes: source.bytes, fileName: source.name,
        })));
      }
      body.append(el('tr', {}, ...cells));
    }
    return el('details', { open: '' }, el('summary', { text: caption }),
      el('div', { class: 'table-wrap' }, el('table', { class: 'voices' }, el('thead', {}, head), body)));
  }

  function factList(rows) {
    const list = el('dl');
    for (const [term, value] of rows) list.append(el('dt', { text: term }), el('dd', {}, value));
    return list;
  }

  // In the words and numbering of talvex-bank show ("bank 2 of 2 in the
  // file", the system channel as the dump carries it).
  function bankFacts(m, slot, source) {
    const where = m.banksInFile > 1 ? `, bank ${m.pick} of ${m.banksInFile} in the file, at offset ${m.offset}` : '';
    return [
      factList([
        ['Form', m.formText + where],
        ['System channel', String(m.systemChannel)],
        ['Bank byte', m.bankText],
        ['Bank name', nameNode(m.name)],
        ['Checksums', m.packagesText],
      ]),
      voiceTable(m.voices, slot, `${m.voices.length} voices, programs ${programRange(m.voices, slot)}`, source),
    ];
  }

  const otherMessage = (m) => `at offset ${m.offset}: ${m.text}`;

  function kindText(facts) {
    if (facts.error) return facts.error;
    const size = plural(facts.size, 'byte', 'bytes');
    switch (facts.kind) {
      case 'midiFile': return `a Standard MIDI File of ${size}`;
      case 'patch': return `a patch file of ${size}`;
      default: return `${size} of System Exclusive data`;
    }
  }

  const banksOf = (facts) => (facts.messages || []).filter((m) => m.kind === 'bankDump');

  // --- making a patch -----------------------------------------------------

  let core = null;
  const slots = {};

  const slotBank = (s) => s - 1;
  const slotName = (s) => `bankfile${s}`;
  const programsOf = (s) => {
    const n = core.voicesPerBank();
    return s === 1 ? `programs 0-${n - 1}` : `programs ${n}-${2 * n - 1}`;
  };
  const slotLabel = (s) => `${s === 1 ? 'the first' : 'the second'} bank (${programsOf(s)})`;

  // The last file chosen in a box wins: each choice takes a turn, and one
  // whose file is read only after a later choice began is dropped. The box
  // is busy while any of its files is being read.
  const turns = {};
  function takeTurn(boxId) {
    const box = turns[boxId] || (turns[boxId] = { latest: 0, open: 0 });
    const mine = ++box.latest;
    ++box.open;
    $(boxId).setAttribute('aria-busy', 'true');
    return {
      current: () => mine === box.latest,
      end: () => { if (--box.open === 0) $(boxId).removeAttribute('aria-busy'); },
    };
  }

  function advice(slot, s) {
    const facts = slot.facts;
    const bank = slotBank(s);
    const banks = banksOf(facts);
    if (banks.length > 1)
      return `This file holds ${banks.length} bank dumps. Pick one below and use it anyway as a dump of bank ${bank}: ` +
        'its voices are used unchanged.';
    if (banks.length === 1)
      return `This is ${banks[0].talvex.reasons[slotName(s)]}. ` +
        `Use it anyway to take its voices unchanged as a standard dump of bank ${bank}.`;
    if (facts.error) return `This file cannot be read as a bank: ${facts.error}.`;
    if (facts.kind === 'patch')
      return 'This is a patch file, not a bank dump: to get its banks out, choose it under "Get the banks out of a patch".';
    const texts = (facts.messages || []).map((m) => m.text);
    return `This holds no whole bank dump${texts.length ? ` (${texts.join('; ')})` : ''}: ` +
      'save the whole bank from your librarian or the FB-01.';
  }

  const fileLine = (name, facts) => el('p', { class: 'file', text: `${name}: ${facts ? kindText(facts) : 'could not be read'}` });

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
    if (slot.failure) {
      factsBox.append(el('p', { class: 'file', text: `${slot.name}: ${slot.failure}` }));
      return;
    }

    const facts = slot.facts;
    factsBox.append(fileLine(slot.name, facts));
    if (!facts) return;
    const banks = banksOf(facts);
    const pick = slot.pick;
    if (banks.length) factsBox.append(...bankFacts(banks[pick], slotName(s), slot));
    const others = (facts.messages || []).filter((m) => m.kind !== 'bankDump');
    if (others.length)
      factsBox.append(el('p', { text: banks.length ? 'Also in this file:' : 'In this file:' }),
        el('ul', {}, ...others.map((m) => el('li', { text: otherMessage(m) }))));
    if (facts.unlistedMessages)
      factsBox.append(el('p', { text: `and ${plural(facts.unlistedMessages, 'more SysEx message', 'more SysEx messages')}, ` +
        'none of them a bank dump, not listed' }));
    // The voices that arrived whole of a dump cut short, marked as such.
    for (const m of others.filter((o) => o.kind === 'cutBankDump' && o.intactVoices.length))
      factsBox.append(voiceTable(m.intactVoices, undefined,
        `${plural(m.intactVoices.length, 'voice', 'voices')} that arrived whole (count bytes and checksum holding), at offset ${m.offset}`,
        slot));

    if (slot.state === 'refused' && banks.length) {
      const bank = slotBank(s);
      if (banks.length > 1) {
        const select = el('select', { id: `pick-${s}` },
          ...banks.map((m, i) => el('option', {
            value: String(i),
            // An option's text loses runs of spaces: these keep them.
            text: `${i + 1}: ${quoted(m.name).replace(/ /g, '\u00a0')}, ${m.bank === null ? 'older form' : `bank ${m.bank}`}, at offset ${m.offset}`,
          })));
        select.value = String(pick);
        select.addEventListener('change', () => { slot.pick = Number(select.value); changed(s); $(`pick-${s}`).focus(); });
        choice.append(el('label', { for: `pick-${s}`, text: 'Bank dump to use' }), select);
      }
      const button = el('button', { type: 'button', id: `use-anyway-${s}`, 'aria-describedby': `advice-${s}` },
        `Use anyway as bank ${bank}`);
      button.addEventListener('click', () => useAnyway(s));
      choice.append(el('p', { id: `advice-${s}`, text: advice(slot, s) }), button);
    }
    if (slot.state === 'relabelled') {
      const b = banks[pick];
      const bank = slotBank(s);
      const fileName = `${slot.name.replace(/\.[^.]*$/, '')}-bank${bank}.syx`;
      const link = el('a', { id: `relabelled-${s}`, download: fileName },
        `Download the relabelled dump of bank ${bank} (${fileName})`);
      offerDownload(link, slot.ready);
      const undo = el('button', { type: 'button', id: `undo-${s}`, 'aria-label': `Undo: ${slot.name} as bank ${bank}` }, 'Undo');
      undo.addEventListener('click', () => {
        slot.state = 'refused';
        slot.ready = null;
        changed(s);
        announce(refusalBlock(s));
        $(`use-anyway-${s}`).focus();
      });
      choice.append(el('p', { class: 'chosen' }, 'Used anyway: ', nameNode(b.name),
        ` is taken as a standard dump of bank ${bank} on system channel 0, ` +
        'its voices unchanged (what talvex-bank relabel writes).'), link, ' ', undo);
    }
  }

  // A slot's refusal: talvex's words, and what to do next.
  function refusalBlock(s) {
    const slot = slots[s];
    const block = el('div', { class: 'refusal' }, el('p', { class: 'talvex', text: slot.refusal }));
    if (slot.facts) block.append(el('p', { text: advice(slot, s) }));
    return block;
  }

  // Refusals still standing, in talvex's order: bankfile1 first.
  const standingRefusals = () => SLOTS.filter((s) => slots[s] && slots[s].state === 'refused').map(refusalBlock);

  // The message area shows what stands refused now, and `more` (what the
  // last action could not do). It is no live region: `announce` says only
  // what an action made new, to screen readers (the alert region), so that
  // a refusal is not read again on every change.
  function showMessage(...more) {
    $('message').replaceChildren(...standingRefusals(), ...more);
  }
  function announce(...news) { $('alert').replaceChildren(...news); }
  function showStatus(text) { $('status').textContent = text; }

  function changed(s) {
    withdrawDownload($('download'));
    renderSlot(s);
    showMessage();
  }

  async function chooseBank(s, file) {
    const turn = takeTurn(`slot-${s}`);
    try {
      const bytes = await readFile(file);
      if (!turn.current()) return;
      const bank = slotBank(s);
      let slot;
      try {
        const refusal = core.refusal(file.name, bytes, file.size, bank);
        slot = {
          name: file.name,
          bytes,
          facts: describe(file, bytes),
          refusal,
          state: refusal ? 'refused' : 'accepted',
          ready: refusal ? null : bytes,  // the dump that goes into the patch
          pick: 0,
        };
      } catch (error) {
        slot = { name: file.name, failure: `could not be shown: ${error}`, state: 'failed' };
      }
      slots[s] = slot;
      changed(s);
      if (slot.failure) {
        const text = `${file.name} ${slot.failure}`;
        showMessage(el('p', { text }));
        announce(el('p', { text }));
        showStatus('');
        return;
      }
      announce(...(slot.refusal ? [refusalBlock(s)] : []));
      showStatus(slot.refusal ? `${file.name} is refused as ${slotLabel(s)}.` : `${file.name} is ready as ${slotLabel(s)}.`);
    } finally {
      turn.end();
    }
  }

  function useAnyway(s) {
    const slot = slots[s];
    slot.ready = core.relabel(slot.bytes, slot.pick, slotBank(s));
    slot.state = 'relabelled';
    changed(s);
    announce();
    showStatus(`${slot.name} is used anyway as ${slotLabel(s)}.`);
    $(`relabelled-${s}`).focus();
  }

  function convert() {
    const missing = SLOTS.filter((s) => !slots[s]);
    if (missing.length) {
      const text = `Choose ${missing.map(slotLabel).join(' and ')} first.`;
      showMessage(el('p', { text }));
      announce(el('p', { text }));
      showStatus('');
      $(`bankfile${missing[0]}`).focus();
      return;
    }
    const refused = SLOTS.filter((s) => slots[s].state === 'refused' || slots[s].state === 'failed');
    if (refused.length) {
      // Asked for a patch, the answer is every refusal standing in its way.
      showMessage();
      announce(...refused.filter((s) => slots[s].refusal).map(refusalBlock));
      showStatus(`No patch yet: ${refused.map((s) => slots[s].name).join(' and ')} ${refused.length === 1 ? 'is' : 'are'} refused.`);
      return;
    }
    const patch = core.patch(slots[1].ready, slots[2].ready);
    offerDownload($('download'), patch);
    showMessage();
    announce();
    showStatus(`PATCH.002 is ready (${patch.length} bytes): download it and put it in the game's folder.`);
  }

  // --- getting the banks out ----------------------------------------------

  function patchRefusal(name, facts) {
    if (!facts) return `${name} could not be read.`;
    if (facts.error) return `${name}: ${facts.error}.`;
    if (facts.kind === 'sysex' || facts.kind === 'midiFile')
      return `${name} holds System Exclusive messages, not a patch: choose it above as a bank.`;
    return null;
  }

  // The extract section's own message (an alert: it changes only when a
  // patch is chosen) and status.
  function patchMessage(text) { $('patch-message').replaceChildren(...(text ? [el('p', { text })] : [])); }
  function patchStatus(text) { $('patch-status').textContent = text; }

  async function choosePatch(file) {
    const turn = takeTurn('slot-patch');
    try {
      const bytes = await readFile(file);
      if (!turn.current()) return;
      const box = $('facts-patch');
      const links = [$('download-bank0'), $('download-bank1')];
      links.forEach(withdrawDownload);
      box.replaceChildren();
      let facts;
      try {
        facts = describe(file, bytes);
      } catch (error) {
        $('slot-patch').dataset.state = 'refused';
        box.append(el('p', { class: 'file', text: `${file.name}: could not be shown: ${error}` }));
        patchMessage(`${file.name} could not be shown: ${error}`);
        patchStatus('');
        return;
      }
      const refusal = patchRefusal(file.name, facts);
      $('slot-patch').dataset.state = refusal ? 'refused' : 'accepted';
      box.append(fileLine(file.name, facts));
      patchMessage(refusal);
      if (refusal) {
        patchStatus('');
        return;
      }
      const patch = facts.patch;
      const all = patch.banks.flatMap((b) => b.voices);
      box.append(factList([
        ['Header', patch.headerText],
        ['Banks', `${patch.banks.length}: programs ${programRange(all)}`],
        ...(patch.banks.length === 1 ? [['Second bank', patch.banksText]] : []),
      ]));
      patch.banks.forEach((b) => {
        box.append(voiceTable(b.voices, null, `Bank ${b.place}: programs ${programRange(b.voices)}`, { name: file.name, bytes }));
        offerDownload(links[b.place], core.extract(bytes, b.place));
      });
      patchStatus(`${file.name}: ${plural(patch.banks.length, 'bank is', 'banks are')} ready to download as bank dumps.`);
    } finally {
      turn.end();
    }
  }

  // --- wiring -------------------------------------------------------------

  // Whatever else fails in the page is said, never left silent.
  const guarded = (work) => (...args) => Promise.resolve().then(() => work(...args)).catch((error) => {
    const text = `This file could not be shown: ${error}`;
    showMessage(el('p', { text }));
    announce(el('p', { text }));
  });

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

  // Every control that needs the module is disabled in index.html until it runs.
  const NEEDS_CORE = ['bankfile1', 'bankfile2', 'patfile', 'convert'];

  // The module is compiled as it loads; its `ready` promise says when it runs.
  const starting = new Promise((resolve) => resolve(createTalvex())).then((module) => module.ready || module);
  starting.then((module) => {
    core = new Core(module);
    SLOTS.forEach((s) => {
      $(`programs-${s}`).textContent = `: ${programsOf(s)}`;
      whenChosen($(`bankfile${s}`), guarded((file) => chooseBank(s, file)));
    });
    whenChosen($('patfile'), guarded(choosePatch));
    $('convert').addEventListener('click', convert);
    NEEDS_CORE.forEach((id) => { $(id).disabled = false; });
    // Files kept by a reload.
    SLOTS.forEach((s) => { const input = $(`bankfile${s}`); if (input.files.length) guarded(chooseBank)(s, input.files[0]); });
    if ($('patfile').files.length) guarded(choosePatch)($('patfile').files[0]);
    document.documentElement.dataset.ready = 'true';
    window.talvexPage = { core, el, offerDownload, withdrawDownload, readFile, describe };
    document.dispatchEvent(new Event('talvex-ready'));
  }, (error) => {
    const text = `The converter could not start in this browser: ${error}`;
    showMessage(el('p', { text }));
    announce(el('p', { text }));
  });
})();
