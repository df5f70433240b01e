'use strict';
// The public leaderboard: the top 100, or the page around a searched name, refreshed in place. Names
// are players' own text and only ever go into the page as text nodes.
(function () {
  const options = new URLSearchParams(location.search);
  const board = options.get('board') || 'MAINSCORE';
  const base = '/v1/leaderboards/' + encodeURIComponent(board) + '/public';
  // Seconds between refreshes; ?refresh=N for a wall display that should follow closer.
  const refreshMs = Math.max(1, Number(options.get('refresh')) || 15) * 1000;
  const rows = document.getElementById('rows');
  const status = document.getElementById('status');
  const total = document.getElementById('total');
  const updated = document.getElementById('updated');
  const nameInput = document.getElementById('name');
  let view = { name: '' };
  let timer = 0;
  let latest = 0;

  function cell(text, className) {
    const td = document.createElement('td');
    td.textContent = text;
    if (className) td.className = className;
    return td;
  }

  function show(page, name) {
    const fragment = document.createDocumentFragment();
    for (const entry of page.entries) {
      const tr = document.createElement('tr');
      tr.dataset.rank = String(entry.rank);
      if (name && entry.displayName === name) tr.className = 'found';
      tr.append(cell(String(entry.rank)), cell(entry.displayName, 'name'), cell(String(entry.score)));
      fragment.append(tr);
    }
    rows.replaceChildren(fragment);
    total.textContent = page.total + (page.total === 1 ? ' player' : ' players');
    updated.textContent = '· updated ' + new Date().toLocaleTimeString();
    if (name) {
      status.textContent = 'Around ' + name;
    } else {
      status.textContent = page.entries.length ? 'Top ' + page.entries.length : 'No scores yet';
    }
  }

  async function load() {
    const asked = ++latest;
    const name = view.name;
    const url = name ? base + '?count=21&name=' + encodeURIComponent(name) : base + '?fromRank=1&count=100';
    try {
      const response = await fetch(url, { cache: 'no-store', credentials: 'omit' });
      // A proxy's own refusal may not be JSON.
      const body = await response.json().catch(function () { return {}; });
      if (asked !== latest) return;  // a newer request answers instead
      if (!response.ok) {
        if (name && response.status === 404) rows.replaceChildren();
        status.textContent = body.error || ('The leaderboard answered ' + response.status);
        return;
      }
      show(body, name);
    } catch (failure) {
      if (asked === latest) status.textContent = 'The leaderboard cannot be reached; trying again shortly';
    } finally {
      if (asked === latest) {
        clearTimeout(timer);
        timer = setTimeout(load, refreshMs);
      }
    }
  }

  document.getElementById('search').addEventListener('submit', function (event) {
    event.preventDefault();
    view = { name: nameInput.value.trim() };
    load();
  });
  document.getElementById('top').addEventListener('click', function () {
    nameInput.value = '';
    view = { name: '' };
    load();
  });
  load();
})();
