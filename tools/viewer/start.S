| Start-up of the sample cartridge's level viewer. The cartridge builder
| copies the four addresses of viewer_header into the 68000's vector table:
| the initial stack, the reset entry, the handler of bus and address errors
| and the one every other vector (illegal instructions, interrupts) leads to.

    .section .header, "a"
    .globl viewer_header
viewer_header:
    .long __stack_top
    .long _start
    .long access_fault
    .long exception

    .text
    .globl _start
_start:
    move.w  #0x2700, %sr            | no interrupts: the viewer polls
    lea     __stack_top, %sp
    | Copy the initialised data to work RAM and clear the rest.
    lea     __data_load, %a0
    lea     __data_start, %a1
    lea     __data_end, %a2
1:  cmp.l   %a2, %a1
    bcc.s   2f
    move.b  (%a0)+, (%a1)+
    bra.s   1b
2:  lea     __bss_end, %a2
3:  cmp.l   %a2, %a1
    bcc.s   4f
    clr.b   (%a1)+
    bra.s   3b
4:  jsr     viewer_main
5:  bra.s   5b

| A bus or address error: the address of the access stands 2 bytes into the
| 68000's exception frame. Then a fresh stack and the message screen.
access_fault:
    move.l  2(%sp), %d0
    moveq   #1, %d1
    bra.s   11f
| Any other exception.
exception:
    moveq   #0, %d0
    moveq   #0, %d1
11: move.w  #0x2700, %sr
    lea     __stack_top, %sp
    move.l  %d0, -(%sp)
    move.l  %d1, -(%sp)
    jsr     viewer_exception
6:  bra.s   6b

| uint16_t sum_words(const uint16_t* from, uint32_t count): the sum of count
| big-endian words modulo 65536, 16 words per turn of the loop (the whole
| cartridge is summed at power-on, so this loop is the start-up's cost).
    .globl sum_words
sum_words:
    move.l  %d2, -(%sp)
    move.l  8(%sp), %a0
    move.l  12(%sp), %d1
    moveq   #0, %d0
    move.l  %d1, %d2                | the words that do not fill a turn
    and.w   #15, %d2
    bra.s   8f
7:  add.w   (%a0)+, %d0
8:  dbra    %d2, 7b
    lsr.l   #4, %d1                 | whole turns, counted in 16-bit halves
    move.l  %d1, %d2
    swap    %d2
    bra.s   10f
9:  add.w   (%a0)+, %d0
    add.w   (%a0)+, %d0
    add.w   (%a0)+, %d0
    add.w   (%a0)+, %d0
    add.w   (%a0)+, %d0
    add.w   (%a0)+, %d0
    add.w   (%a0)+, %d0
    add.w   (%a0)+, %d0
    add.w   (%a0)+, %d0
    add.w   (%a0)+, %d0
    add.w   (%a0)+, %d0
    add.w   (%a0)+, %d0
    add.w   (%a0)+, %d0
    add.w   (%a0)+, %d0
    add.w   (%a0)+, %d0
    add.w   (%a0)+, %d0
10: dbra    %d1, 9b
    dbra    %d2, 9b
    move.l  (%sp)+, %d2
    rts

    .section .note.GNU-stack, "", @progbits
