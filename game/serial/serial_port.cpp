// The UART driver (filled in with the serial hardware).
