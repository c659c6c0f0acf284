// The audition: one note of a voice, rendered by the core as talvex-bank
// render writes it (1 s on, 1 s released). The chip's own 62,500 Hz stream
// plays through Web Audio at once (the browser resamples it, and the sound
// starts sooner than if the page resampled it first); the 44,100 Hz WAV
// file of talvex-bank render is made right after, for the download. Every
// voice table gets its play buttons from window.talvexAudition.
'use strict';

(() => {
  const $ = (id) => document.getElementById(id);
  let page = window.talvexPage || null;
  let context = null;
  let playing = null;

  const say = (text) => { $('audition-status').textContent = text; };

  // A whole number within its control's bounds, or why not.
  function setting(id, what) {
    const input = $(id);
    const value = Number(input.value);
    const [low, high] = [Number(input.min), Number(input.max)];
    if (input.value.trim() === '' || !Number.isInteger(value) || value < low || value > high)
      throw new Error(`the ${what} must be a whole number ${low}-${high}, not "${input.value}"`);
    return value;
  }

  // The WAV bytes of the note, or the core's refusal as an error.
  function render(reference, bytes, note, velocity, rate) {
    const m = page.core.m;
    const ref = new TextEncoder().encode(reference + '\0');
    return page.core.withBytes([ref, bytes], ([r, p]) => {
      const ok = m._talvex_render(r, p, bytes.length, note, velocity, rate);
      if (!ok) throw new Error(page.core.text());
      return page.core.result();
    });
  }

  // A file name from the voice's name: Strings.wav.
  const wavName = (name) => `${name.trim().replace(/[^A-Za-z0-9 ._-]/g, '_').replace(/^[ .]+|[ .]+$/g, '') || 'voice'}.wav`;

  function sound(wav, failed) {
    if (!context) context = new AudioContext();
    if (context.state === 'suspended') context.resume().catch(failed);
    const m = page.core.m;
    const header = m._talvex_wav_header_size();
    const count = (wav.length - header) >> 1;
    const buffer = context.createBuffer(1, count, m._talvex_chip_rate());
    const out = buffer.getChannelData(0);
    const samples = new DataView(wav.buffer, wav.byteOffset + header, count * 2);
    for (let i = 0; i < count; ++i) out[i] = samples.getInt16(2 * i, true) / 32768;
    if (playing) playing.stop();
    playing = context.createBufferSource();
    playing.buffer = buffer;
    playing.connect(context.destination);
    playing.start();
  }

  let made = 0;  // the last note asked for: its WAV is the one to offer

  function offer(voice, note, velocity, asked) {
    if (asked !== made) return;
    const wav = render(voice.reference, voice.bytes, note, velocity, page.core.m._talvex_wav_rate());
    const link = $('audition-download');
    page.offerDownload(link, wav);
    link.download = wavName(voice.name);
    link.textContent = `Download ${link.download} (note ${note}, velocity ${velocity})`;
  }

  function play(voice) {
    const label = `"${voice.name.trim()}" (${voice.reference})`;
    const failed = (error) => say(`${label} could not be played: ${error && error.message ? error.message : error}`);
    try {
      if (!page) throw new Error('the page is still starting');
      const note = setting('audition-note', 'note');
      const velocity = setting('audition-velocity', 'velocity');
      const stream = render(voice.reference, voice.bytes, note, velocity, page.core.m._talvex_chip_rate());
      const asked = ++made;
      page.withdrawDownload($('audition-download'));
      setTimeout(() => { try { offer(voice, note, velocity, asked); } catch (error) { failed(error); } });
      sound(stream, failed);
      say(`Playing ${label}, note ${note}, velocity ${velocity}.`);
    } catch (error) {
      failed(error);
    }
  }

  // A page that brings its own (a test's stand-in) keeps it.
  window.talvexAudition = window.talvexAudition || {
    // A play button for a voice of the file `bytes` hold, named by its reference.
    button(voice) {
      const button = document.createElement('button');
      button.type = 'button';
      button.className = 'play';
      button.dataset.voice = voice.reference;
      button.setAttribute('aria-label', `Play ${voice.name.trim()} (${voice.reference})`);
      button.textContent = '\u25B6';
      button.addEventListener('click', () => play(voice));
      return button;
    },
  };

  document.addEventListener('talvex-ready', () => { page = window.talvexPage; });
})();
