// The bell (a flash of the screen and a short tone) and printouts offered as downloads.
'use strict';

(() => {
  const page = pageParts.page;
  const parts = pageParts;
  const {$, params} = parts;

  // Character 7 on the screen: a brief flash of the screen, and a short quiet tone where the
  // browser lets the page make sound (the visitor has pressed a key or tapped by then); the
  // flash alone where it does not, or with ?sound=0. The sound device is opened for the tone
  // and suspended after it, so a quiet page keeps no audio running.
  const soundAllowed = params.get('sound') !== '0';
  let audio = null;
  let quieten = 0;
  page.bells = 0;
  async function tone() {
    if (!soundAllowed || typeof AudioContext === 'undefined') return;
    try {
      audio = audio || new AudioContext();
      if (audio.state !== 'running') await audio.resume();
      if (audio.state !== 'running') return;
      const oscillator = audio.createOscillator();
      const gain = audio.createGain();
      oscillator.type = 'square';
      oscillator.frequency.value = 800;
      gain.gain.value = 0.05;
      oscillator.connect(gain).connect(audio.destination);
      oscillator.start();
      oscillator.stop(audio.currentTime + 0.1);
      clearTimeout(quieten);
      quieten = setTimeout(() => audio.suspend().catch(() => {}), 300);
    } catch (error) {
      // No sound: the flash is the sign.
    }
  }
  page.bell = () => {
    page.bells += 1;
    const box = $('screen');
    box.classList.remove('bell');
    void box.offsetWidth;  // restarts the flash when the bell rings again during it
    box.classList.add('bell');
    tone();
  };

  page.offerPrintout = (bytes) => {
    const link = $('printout');
    if (link.href) URL.revokeObjectURL(link.href);
    page.printouts += 1;
    link.href = URL.createObjectURL(new Blob([bytes], {type: 'text/plain;charset=utf-8'}));
    link.download = 'VX11-' + page.printouts + '.txt';
    link.hidden = false;
    link.click();
  };
})();
