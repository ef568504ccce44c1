<!DOCTYPE html>
<html>
<head>
<meta charset="utf-8">
<title>票券篩選</title>
<style id="css"></style>
<style>
  body { margin: 0; font-family: sans-serif; font-size: 12px; background: #101418; color: #e0e0e0; }
  form { margin: 0; padding: 4px 8px; }
  .row { padding: 2px 0; white-space: nowrap; }
  .label { display: inline-block; min-width: 4.5em; color: #9aa5b1; }
  input[type=text] { width: 3.5em; }
  /* The engine draws an unticked box dark-edged: on this dark page it would all but vanish. */
  input[type=checkbox] { outline: 1px solid #9aa5b1; }
  label { margin-right: 0.8em; }
  #date { color: #ffd75e; margin-left: 1em; }
  button { margin-left: 1em; }
</style>
</head>
<body>
<form id="f" onsubmit="apply(); return false;">
<div class="row"><span class="label">天期</span><input type="text" id="low"> 至 <input type="text" id="high"> 天
  <span id="dateRow" style="display:none">交易日<span id="date">--/--/--</span></span></div>
<div class="row"><span class="label">券別</span><span id="papers"></span></div>
<div class="row"><span class="label">買賣別</span><span id="sides"></span>
  <span id="modeRow" style="display:none"><label><input type="checkbox" id="grouping">只看取消的成交</label></span>
  <button type="submit">查詢</button></div>
</form>
<script>
// The money-market filter page: c=10 above the deal chart, c=12 above the deal list (with the
// grouping switch and the trade date). The window checks what is submitted.
var ext = window.external;
function arg(name) {
  var m = new RegExp('[?&]' + name + '=([^&]*)').exec(location.search);
  return m ? decodeURIComponent(m[1]) : '';
}
var detail = arg('c') === '12';
var papers = ['商業本票', '銀行承兌', '定存單', '國庫券', '公債'];
var sides = ['買斷', '賣斷'];
function boxes(id, names, prefix) {
  var h = '';
  for (var i = 0; i < names.length; ++i)
    h += '<label><input type="checkbox" id="' + prefix + (i + 1) + '">' + names[i] + '</label>';
  document.getElementById(id).innerHTML = h;
}
function checked(prefix, n) {
  var out = [];
  for (var i = 1; i <= n; ++i) if (document.getElementById(prefix + i).checked) out.push(i);
  return out.join(',');
}
function show(text) {
  // "range-classes-sides[,mode]"
  var p = String(text || '').split('-');
  if (p.length !== 3) return;
  var r = p[0].split(',');
  document.getElementById('low').value = r[1] || '';
  document.getElementById('high').value = r[2] || '';
  var c = ',' + p[1] + ',';
  for (var i = 1; i <= 5; ++i) document.getElementById('p' + i).checked = c.indexOf(',' + i + ',') >= 0;
  var k = p[2].split(',');
  var mode = detail ? k.pop() : '1';
  k = ',' + k.join(',') + ',';
  for (var j = 1; j <= 2; ++j) document.getElementById('s' + j).checked = k.indexOf(',' + j + ',') >= 0;
  if (detail) document.getElementById('grouping').checked = parseInt(mode, 10) === 0;
}
function apply() {
  var range = '10,' + document.getElementById('low').value + ',' + document.getElementById('high').value;
  var kinds = checked('s', 2);
  if (detail && kinds) kinds += ',' + (document.getElementById('grouping').checked ? '0' : '1');
  ext.ApplyFilter(range, checked('p', 5), kinds);
}
function OnSetCSS() { document.getElementById('css').textContent = ext.GetLoginValue('CSSTYPE', '', 0) || ''; }
function chgTradeDateChange(date) { document.getElementById('date').textContent = date; }
boxes('papers', papers, 'p');
boxes('sides', sides, 's');
if (detail) {
  document.getElementById('dateRow').style.display = 'inline';
  document.getElementById('modeRow').style.display = 'inline';
}
if (typeof ext.GetFilter === 'function') {
  show(ext.GetFilter());
  OnSetCSS();
}
</script>
</body>
</html>
