; A menu written in UTF-8, as an editor on a UTF-8 desktop saves it: it is
; read as UTF-8 in a UTF-8 locale.  Start it with:  cd examples && menu utf8
; (main.m opens it too).
#1 (10,3)
'Menü – メニュー', 0
'Café crème', #1
'日本語のメニュー', #1
'Überblick 🚀', #1
'Crêpe, ½ €, ★ ☆', #1
-
'Read utf8.txt', #text
'Your name', #name
'  NAME = $(NAME)', 0
-
'Back', 0

; The lines of a UTF-8 text, a page at a time.
#text (6,5)[56*8]
'utf8.txt', #1, <utf8.txt
, #1
, #1
, #1
, #1
, #1
, #1
, #1
, #1

; Type in UTF-8; the name is stored in NAME as typed.
#name (14,8)[24]
'Name / お名前', #1
'> ______________', #1, %NAME
