; Memory helpers, included as "MemDll.pbi".

;@desc Bytes kept free
Dim Reserve.l(16)
